import "i18next";
import type { Resource } from "./en";

declare module "i18next" {
  interface CustomTypeOptions {
    defaultNS: "translation";
    resources: { translation: Resource };
    defaultVariables: { supportEmail: string; website: string };
  }
}
