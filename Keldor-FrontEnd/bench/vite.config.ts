// Production build of the fixture harness, for the page benchmark:
//   node node_modules/vite/bin/vite.js build --config bench/vite.config.ts
import { defineConfig, mergeConfig } from "vite";
import base from "../vite.config.ts";

export default mergeConfig(
  base,
  defineConfig({
    build: {
      outDir: "bench/dist",
      emptyOutDir: true,
      rolldownOptions: { input: "bench/harness.html" },
    },
  }),
);
