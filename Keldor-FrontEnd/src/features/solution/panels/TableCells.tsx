import { useTranslation } from "react-i18next";
import type { Equities, HostNumber } from "../../../app/hostTypes";
import { colors } from "../../../theme/colors";
import { compact1f, percentOf } from "../../../theme/format";
import { Bar, ratio } from "../ui/Bar";

export const percent = (value: number | null) => percentOf(compact1f, value);

/** A bar sized to the row height of the panels' tables. */
export function TableBar({ fill, color, text }: { fill: number; color: string; text: string }) {
  return (
    <Bar fill={fill} color={color} height={17} text={text} background={colors.backgroundFour} />
  );
}

/** A frequency cell: the share of the range, as a bar in the primary colour. */
export function FrequencyCell({ weight }: { weight: HostNumber }) {
  return (
    <td>
      <TableBar fill={weight ?? 0} color={colors.primary} text={percent(weight)} />
    </td>
  );
}

/** The headers over the EV, EQ and EQR cells. */
export function EquityHeaders() {
  const { t } = useTranslation();
  return (
    <>
      <th>{t("common.expectedValue")}</th>
      <th>{t("common.equity")}</th>
      <th>{t("common.equityRealization")}</th>
    </>
  );
}

/** The EV, EQ and EQR cells that close a row; EV bars are scaled to `evScale`. */
export function EquityCells({ equities, evScale }: { equities: Equities; evScale: number }) {
  const { ev, eq, eqr } = equities;
  return (
    <>
      <td>
        <TableBar fill={ratio(ev, evScale)} color={colors.ev} text={compact1f(ev)} />
      </td>
      <td>
        <TableBar fill={eq ?? 0} color={colors.eq} text={percent(eq)} />
      </td>
      <td>
        <TableBar fill={Math.min(1, eqr ?? 0)} color={colors.eqr} text={percent(eqr)} />
      </td>
    </>
  );
}
