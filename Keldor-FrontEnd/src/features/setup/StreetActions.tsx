import { useTranslation } from "react-i18next";
import type { Player, Street } from "../../app/hostTypes";
import { cx } from "../solution/ui/cx";
import { BetList } from "./BetList";
import type { ParamsEditor } from "./useWorkingParams";
import type { ValidityMarks } from "./validation";
import styles from "./SetUpMenu.module.css";

interface StreetActionsProps {
  player: Player;
  street: Street;
  editor: ParamsEditor;
  marks: ValidityMarks;
}

const TITLES = {
  Flop: "setUpMenu.playerSettings.flopActions",
  Turn: "setUpMenu.playerSettings.turnActions",
  River: "setUpMenu.playerSettings.riverActions",
} as const;

/** One street of a player: the all-in switch and the bet and raise sizes. */
export function StreetActions({ player, street, editor, marks }: StreetActionsProps) {
  const { t } = useTranslation();
  const allIn = `${player}${street}AllIn` as const;
  const bets = `${player}${street}Bets` as const;
  const raises = `${player}${street}Raises` as const;
  const on = editor.params[allIn];
  return (
    <div className={styles.street}>
      <div className={styles.streetHead}>
        <h4>{t(TITLES[street])}</h4>
        <button
          type="button"
          role="switch"
          aria-checked={on}
          className={styles.allIn}
          onClick={() => {
            editor.update({ [allIn]: !on });
          }}
        >
          <span className={cx(styles.box, on && styles.boxOn)} />
          {t("setUpMenu.playerSettings.addAllIn")}
        </button>
      </div>
      <BetList
        title={t("setUpMenu.playerSettings.allowedBets")}
        valid={marks[bets]}
        revision={editor.revision}
        bets={editor.params[bets]}
        onChange={(list) => {
          editor.update({ [bets]: list });
        }}
      />
      <BetList
        title={t("setUpMenu.playerSettings.allowedRaises")}
        valid={marks[raises]}
        revision={editor.revision}
        bets={editor.params[raises]}
        onChange={(list) => {
          editor.update({ [raises]: list });
        }}
      />
    </div>
  );
}
