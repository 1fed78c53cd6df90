import "inter-ui/inter-variable.css";
import "./fonts.css";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { I18nextProvider } from "react-i18next";
import { Provider } from "react-redux";
import { App } from "./App";
import { AppController } from "./app/AppController";
import { BrowserController } from "./app/BrowserController";
import { ControllerContext } from "./app/ControllerContext";
import { findHost } from "./app/host";
import { makeStore } from "./app/store";
import { createI18n } from "./i18n";
import { StartUp } from "./app/StartUp";

const store = makeStore();
const i18n = await createI18n();
const host = findHost();
const controller = host
  ? new AppController(host, store, i18n, sessionStorage)
  : new BrowserController(store);

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <Provider store={store}>
        <I18nextProvider i18n={i18n}>
          <ControllerContext value={controller}>
            <StartUp />
            <App />
          </ControllerContext>
        </I18nextProvider>
      </Provider>
    </StrictMode>,
  );
}
