// Serves the fixture harness's production build for the layout check and the page benchmark, on
// a port the system picks: runs side by side on one machine never meet on a port.
import { preview } from "vite";

/**
 * Starts the server on the build in $HARNESS_DIR (bench/with-harness.sh sets it), else in the
 * harness's own output folder; answers it and the address it listens on.
 */
export async function serveHarness() {
  const server = await preview({
    configFile: "bench/vite.config.ts",
    build: { outDir: process.env.HARNESS_DIR },
    preview: { host: "127.0.0.1", port: 0, strictPort: true },
    logLevel: "warn",
  });
  const { port } = server.httpServer.address();
  return { server, origin: `http://127.0.0.1:${port}` };
}
