import { useTranslation } from "react-i18next";
import type { IPostFlopStartingParameters } from "../../app/hostTypes";
import { FieldRow } from "./FieldRow";
import type { FieldKind } from "./fieldText";
import { Section } from "./Section";
import type { ParamsEditor } from "./useWorkingParams";
import type { MarkKey, ValidityMarks } from "./validation";

type NumberKey = {
  [K in keyof IPostFlopStartingParameters]: IPostFlopStartingParameters[K] extends number
    ? K
    : never;
}[keyof IPostFlopStartingParameters];

interface Field {
  key: NumberKey;
  mark: MarkKey;
  label:
    | `setUpMenu.basicGameSettings.${"startingPot" | "smallestStack" | "rake" | "rakeCap"}`
    | `setUpMenu.advancedGameSettings.${"allInThreshold" | "mergingThreshold" | "maxActions" | "targetExploitability"}`;
  suffix: string;
  kind: FieldKind;
}

const BASIC: Field[] = [
  {
    key: "startingPot",
    mark: "startingPot",
    label: "setUpMenu.basicGameSettings.startingPot",
    suffix: ":",
    kind: "integer",
  },
  {
    key: "effectiveStack",
    mark: "smallestStack",
    label: "setUpMenu.basicGameSettings.smallestStack",
    suffix: ":",
    kind: "integer",
  },
  {
    key: "rake",
    mark: "rake",
    label: "setUpMenu.basicGameSettings.rake",
    suffix: " %:",
    kind: "decimal",
  },
  {
    key: "rakeCap",
    mark: "rakeCap",
    label: "setUpMenu.basicGameSettings.rakeCap",
    suffix: ":",
    kind: "integer",
  },
];

const ADVANCED: Field[] = [
  {
    key: "allInThreshold",
    mark: "allInThreshold",
    label: "setUpMenu.advancedGameSettings.allInThreshold",
    suffix: " %:",
    kind: "decimal",
  },
  {
    key: "mergingThreshold",
    mark: "mergingThreshold",
    label: "setUpMenu.advancedGameSettings.mergingThreshold",
    suffix: " %:",
    kind: "decimal",
  },
  {
    key: "maxNumberOfActions",
    mark: "maxNumberOfActions",
    label: "setUpMenu.advancedGameSettings.maxActions",
    suffix: ":",
    kind: "integer",
  },
  {
    key: "targetExploitability",
    mark: "targetExploitability",
    label: "setUpMenu.advancedGameSettings.targetExploitability",
    suffix: " %:",
    kind: "decimal",
  },
];

interface GameSettingsProps {
  editor: ParamsEditor;
  marks: ValidityMarks;
  advanced?: boolean;
  className?: string;
}

/** The basic or advanced number fields, with a "Clear" that sets them all to 0. */
export function GameSettings({ editor, marks, advanced, className }: GameSettingsProps) {
  const { t } = useTranslation();
  const fields = advanced ? ADVANCED : BASIC;
  const clear = () => {
    editor.update(Object.fromEntries(fields.map((f) => [f.key, 0])));
  };
  return (
    <Section
      className={className}
      title={t(
        advanced ? "setUpMenu.advancedGameSettings.title" : "setUpMenu.basicGameSettings.title",
      )}
      onClear={clear}
    >
      {fields.map((f) => (
        <FieldRow
          key={f.key}
          label={t(f.label)}
          suffix={f.suffix}
          valid={marks[f.mark]}
          kind={f.kind}
          value={editor.params[f.key]}
          onChange={(value) => {
            editor.update({ [f.key]: value });
          }}
        />
      ))}
    </Section>
  );
}
