import { useTranslation } from "react-i18next";
import { STREETS, type Player } from "../../app/hostTypes";
import { RangeLine } from "./RangeLine";
import { Section } from "./Section";
import { StreetActions } from "./StreetActions";
import type { ParamsEditor } from "./useWorkingParams";
import type { ValidityMarks } from "./validation";
import styles from "./SetUpMenu.module.css";

interface PlayerSettingsProps {
  player: Player;
  editor: ParamsEditor;
  marks: ValidityMarks;
  onSelectRange: () => void;
  /** In position only: copies the out-of-position sizes. */
  onCopyOtherBets?: () => void;
}

/** A player's range and the sizes of each street. */
export function PlayerSettings(props: PlayerSettingsProps) {
  const { player, editor, marks, onSelectRange, onCopyOtherBets } = props;
  const { t } = useTranslation();
  const clear = () => {
    editor.update(
      Object.fromEntries(
        STREETS.flatMap((s) => [`${player}${s}Bets`, `${player}${s}Raises`]).map((k) => [k, []]),
      ),
    );
  };
  return (
    <Section
      className={styles.player}
      title={t(
        player === "oop" ? "setUpMenu.playerSettings.oopTitle" : "setUpMenu.playerSettings.ipTitle",
      )}
      onClear={clear}
      actions={
        onCopyOtherBets && (
          <button type="button" className={styles.copy} onClick={onCopyOtherBets}>
            {t("setUpMenu.playerSettings.copyOtherBets")}
          </button>
        )
      }
    >
      <RangeLine
        range={editor.params[`${player}Range`]}
        valid={marks[`${player}Range`]}
        onSelect={onSelectRange}
      />
      {STREETS.map((street) => (
        <StreetActions key={street} player={player} street={street} editor={editor} marks={marks} />
      ))}
    </Section>
  );
}
