import { useTranslation } from "react-i18next";
import { FieldRow } from "./FieldRow";
import { Section } from "./Section";
import type { ParamsEditor } from "./useWorkingParams";
import { fieldKind, type MarkKey, type NumberField, type ValidityMarks } from "./validation";

interface Field {
  key: NumberField;
  mark: MarkKey;
  label:
    | `setUpMenu.basicGameSettings.${"startingPot" | "smallestStack" | "rake" | "rakeCap"}`
    | `setUpMenu.advancedGameSettings.${"allInThreshold" | "mergingThreshold" | "maxActions" | "targetExploitability"}`;
  suffix: string;
}

const BASIC: Field[] = [
  {
    key: "startingPot",
    mark: "startingPot",
    label: "setUpMenu.basicGameSettings.startingPot",
    suffix: ":",
  },
  {
    key: "effectiveStack",
    mark: "smallestStack",
    label: "setUpMenu.basicGameSettings.smallestStack",
    suffix: ":",
  },
  {
    key: "rake",
    mark: "rake",
    label: "setUpMenu.basicGameSettings.rake",
    suffix: " %:",
  },
  {
    key: "rakeCap",
    mark: "rakeCap",
    label: "setUpMenu.basicGameSettings.rakeCap",
    suffix: ":",
  },
];

const ADVANCED: Field[] = [
  {
    key: "allInThreshold",
    mark: "allInThreshold",
    label: "setUpMenu.advancedGameSettings.allInThreshold",
    suffix: " %:",
  },
  {
    key: "mergingThreshold",
    mark: "mergingThreshold",
    label: "setUpMenu.advancedGameSettings.mergingThreshold",
    suffix: " %:",
  },
  {
    key: "maxNumberOfActions",
    mark: "maxNumberOfActions",
    label: "setUpMenu.advancedGameSettings.maxActions",
    suffix: ":",
  },
  {
    key: "targetExploitability",
    mark: "targetExploitability",
    label: "setUpMenu.advancedGameSettings.targetExploitability",
    suffix: " %:",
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
          key={`${f.key}:${editor.revision.toString()}`}
          label={t(f.label)}
          suffix={f.suffix}
          valid={marks[f.mark]}
          kind={fieldKind(f.key)}
          value={editor.params[f.key]}
          onChange={(value) => {
            editor.update({ [f.key]: value });
          }}
        />
      ))}
    </Section>
  );
}
