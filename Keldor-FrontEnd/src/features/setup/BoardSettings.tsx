import { useTranslation } from "react-i18next";
import { CardFace } from "../solution/ui/CardFace";
import { Section } from "./Section";
import type { ParamsEditor } from "./useWorkingParams";
import styles from "./SetUpMenu.module.css";

interface BoardSettingsProps {
  editor: ParamsEditor;
  onSelect: () => void;
}

/** The board's five slots, with "Select Board" opening the picker. */
export function BoardSettings({ editor, onSelect }: BoardSettingsProps) {
  const { t } = useTranslation();
  return (
    <Section
      className={styles.board}
      title={t("setUpMenu.boardSettings.title")}
      onClear={() => {
        editor.update({ board: [] });
      }}
    >
      <div className={styles.boardCards}>
        {Array.from({ length: 5 }, (_, i) => (
          <CardFace key={i} card={editor.params.board[i]} width={46} height={66} />
        ))}
      </div>
      <button type="button" className={styles.secondaryButton} onClick={onSelect}>
        {t("setUpMenu.boardSettings.selectBoard")}
      </button>
    </Section>
  );
}
