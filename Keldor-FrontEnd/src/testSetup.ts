// Shared set-up of every page test.
export {};
