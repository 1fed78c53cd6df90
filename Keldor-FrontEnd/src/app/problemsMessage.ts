import type { TFunction } from "i18next";

/**
 * The dialog text that says why a spot was not built: the menu's own findings, or the host's
 * refusal of what the menu let through, listed the same way.
 */
export const problemsMessage = (t: TFunction, problems: string[]) =>
  `${t("setUpMenu.validationErrors.topMessage")}\n\n${problems.map((p) => `• ${p}`).join("\n")}`;
