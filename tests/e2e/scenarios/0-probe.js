import { enterSpot, riverSpot, startKeldor } from "../lib/keldor.js";
export const title = "probe";
export async function run(app) {
  const b = await startKeldor(app);
  await enterSpot(b, riverSpot);
  await app.screenshot("entered");
}
