import type { Resource } from "./en";

type PluralCategory = "zero" | "one" | "two" | "few" | "many" | "other";

/**
 * The shape of a language's texts: every key of English, except that plural leaves follow the
 * language's own plural categories (checked against its plural rules in the tests).
 */
export type Translation<T = Resource> = {
  [K in keyof T as K extends `${string}_${PluralCategory}` ? never : K]: T[K] extends string
    ? string
    : Translation<T[K]>;
} & {
  [
    K in keyof T as K extends `${infer Base}_${PluralCategory}`
      ? `${Base}_${PluralCategory}`
      : never
  ]?: string;
};
