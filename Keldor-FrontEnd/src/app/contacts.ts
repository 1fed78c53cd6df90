// Where users find help; the error texts and the Help link point here.
export const SUPPORT_EMAIL = "support@keldor.app";
export const WEBSITE_URL = "https://keldor.app";
export const DOCUMENTATION_URL = "https://keldor.app/docs";
