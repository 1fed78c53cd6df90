import { useTranslation } from "react-i18next";
import { useController } from "../../../app/ControllerContext";
import { isCardValue } from "../../../app/cards";
import { useAppSelector } from "../../../app/hooks";
import { isChanceNode } from "../../../app/hostTypes";
import { selectGameNodes } from "../../../app/solverSlice";
import { roundKey } from "./ChanceCard";
import { BoardPicker } from "../../setup/BoardPicker";

interface ChancePickerProps {
  picker: { open: boolean; editing: number | null; blocked: number[]; close: () => void };
  narrow?: boolean;
}

const NO_CARDS: readonly number[] = [];

/** The board picker with room for one card: the card dealt at the chance node being edited. */
export function ChancePicker({ picker, narrow }: ChancePickerProps) {
  const { t } = useTranslation();
  const controller = useController();
  const node = useAppSelector(selectGameNodes)[picker.editing ?? -1];
  const street = isChanceNode(node) ? t(roundKey(node)) : "";
  return (
    <BoardPicker
      open={picker.open}
      capacity={1}
      startingCards={NO_CARDS}
      blockedCards={picker.blocked}
      narrow={narrow}
      label={t("chanceSelector.select", { street }).trim()}
      onClose={picker.close}
      onContinue={([card]) => {
        if (picker.editing !== null && isCardValue(card))
          void controller.actionOrChanceUpdated(picker.editing, card);
        picker.close();
      }}
    />
  );
}
