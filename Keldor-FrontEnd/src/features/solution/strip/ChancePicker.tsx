import { useController } from "../../../app/ControllerContext";
import { isCardValue } from "../../../app/cards";
import { BoardPicker } from "../../setup/BoardPicker";

interface ChancePickerProps {
  picker: { open: boolean; editing: number | null; blocked: number[]; close: () => void };
  narrow?: boolean;
}

const NO_CARDS: readonly number[] = [];

/** The board picker with room for one card: the card dealt at the chance node being edited. */
export function ChancePicker({ picker, narrow }: ChancePickerProps) {
  const controller = useController();
  return (
    <BoardPicker
      open={picker.open}
      capacity={1}
      startingCards={NO_CARDS}
      blockedCards={picker.blocked}
      narrow={narrow}
      onClose={picker.close}
      onContinue={([card]) => {
        if (picker.editing !== null && isCardValue(card))
          void controller.actionOrChanceUpdated(picker.editing, card);
        picker.close();
      }}
    />
  );
}
