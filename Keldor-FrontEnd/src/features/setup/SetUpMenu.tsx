import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useController } from "../../app/ControllerContext";
import { useAppDispatch, useAppSelector } from "../../app/hooks";
import { STREETS, type Player } from "../../app/hostTypes";
import { selectFirstRunComplete, selectStartingParamsLoaded } from "../../app/solverSlice";
import { breakpoints } from "../../theme/colors";
import { useWindowSize } from "../solution/hooks";
import { cx } from "../solution/ui/cx";
import { BoardPicker } from "./BoardPicker";
import { BoardSettings } from "./BoardSettings";
import { GameSettings } from "./GameSettings";
import { MemoryIndicator } from "./MemoryIndicator";
import { PlayerSettings } from "./PlayerSettings";
import { RangeSelector } from "./RangeSelector";
import { selectSetUpOpen, setUpClosed } from "./setUpSlice";
import { useWorkingParams } from "./useWorkingParams";
import { ALL_VALID, validateSpot, validationMessage } from "./validation";
import styles from "./SetUpMenu.module.css";

/** Where the user describes a spot, checks its memory need and builds or solves it. */
export function SetUpMenu() {
  const { t, i18n } = useTranslation();
  const controller = useController();
  const dispatch = useAppDispatch();
  const open = useAppSelector(selectSetUpOpen);
  const wide = useWindowSize().width >= breakpoints.wideMinWidth;
  const closable = useAppSelector(selectFirstRunComplete);
  // Until the host has answered for its spot, nothing can be edited: an edit of the page's own
  // spot would be overwritten by the host's.
  const loaded = useAppSelector(selectStartingParamsLoaded);
  const editor = useWorkingParams();
  const [marks, setMarks] = useState(ALL_VALID);
  const [boardOpen, setBoardOpen] = useState(false);
  const [rangePlayer, setRangePlayer] = useState<Player | null>(null);
  const { params } = editor;
  const onClose = () => {
    dispatch(setUpClosed());
  };

  const validate = () => {
    const result = validateSpot(params);
    setMarks(result.marks);
    if (result.messages.length) void controller.alert(validationMessage(i18n, result.messages));
    return result.messages.length === 0;
  };

  const build = async (solve: boolean) => {
    if (!validate()) return;
    const bytes = solve
      ? await controller.buildAndSolvePostFlopTree(params)
      : await controller.buildPostFlopTree(params);
    if (bytes === 0) return;
    if (!wide) void controller.cancelEstimatePostFlopMemoryUsage();
    onClose();
  };

  const close = () => {
    if (wide) void controller.cancelEstimatePostFlopMemoryUsage();
    onClose();
  };

  const copyOtherBets = () => {
    editor.update(
      Object.fromEntries(
        STREETS.flatMap((s) => [
          [`ip${s}Bets`, params[`oop${s}Bets`].map((bet) => ({ ...bet }))],
          [`ip${s}Raises`, params[`oop${s}Raises`].map((bet) => ({ ...bet }))],
        ]),
      ),
    );
  };

  return (
    <div className={cx(styles.overlay, open && styles.open, wide ? styles.wide : styles.narrow)}>
      <aside className={styles.menu} aria-label={t("setUpMenu.title")} aria-hidden={!open}>
        <header className={styles.titleBar}>
          <div>
            <h2>{t("setUpMenu.title")}</h2>
            <p>{t("setUpMenu.description")}</p>
          </div>
          {loaded && <MemoryIndicator params={params} validate={validate} />}
          {closable && (
            <button type="button" className={styles.close} aria-label="Close" onClick={close}>
              ×
            </button>
          )}
        </header>
        {!loaded && (
          <div className={styles.waiting}>
            <span className={cx(styles.spinner, styles.large)} role="progressbar" />
          </div>
        )}
        {loaded && (
          <>
            <div className={styles.body}>
              <div className={styles.settings}>
                <div className={styles.gameSettings}>
                  <GameSettings editor={editor} marks={marks} />
                  <GameSettings editor={editor} marks={marks} advanced />
                </div>
                <BoardSettings
                  editor={editor}
                  onSelect={() => {
                    setBoardOpen(true);
                  }}
                />
              </div>
              <div className={styles.players}>
                <PlayerSettings
                  player="oop"
                  editor={editor}
                  marks={marks}
                  onSelectRange={() => {
                    setRangePlayer("oop");
                  }}
                />
                <PlayerSettings
                  player="ip"
                  editor={editor}
                  marks={marks}
                  onSelectRange={() => {
                    setRangePlayer("ip");
                  }}
                  onCopyOtherBets={copyOtherBets}
                />
              </div>
            </div>
            <footer className={styles.buttons}>
              <button type="button" className={styles.buildOnly} onClick={() => void build(false)}>
                {t("setUpMenu.buttons.buildTreeOnly")}
              </button>
              <button type="button" className={styles.solve} onClick={() => void build(true)}>
                {t("setUpMenu.buttons.solve")}
              </button>
            </footer>
          </>
        )}
      </aside>
      <BoardPicker
        open={open && boardOpen}
        capacity={5}
        startingCards={params.board}
        blockedCards={NO_CARDS}
        narrow={!wide}
        onClose={() => {
          setBoardOpen(false);
        }}
        onContinue={(board) => {
          editor.update({ board });
          setBoardOpen(false);
        }}
      />
      <RangeSelector
        open={open && rangePlayer !== null}
        range={params[`${rangePlayer ?? "oop"}Range`]}
        narrow={!wide}
        onClose={() => {
          setRangePlayer(null);
        }}
        onContinue={(weights) => {
          if (rangePlayer) editor.update({ [`${rangePlayer}Range`]: weights });
          setRangePlayer(null);
        }}
      />
    </div>
  );
}

const NO_CARDS: readonly number[] = [];
