// The one module that knows the application shell: commands go out through the WebKit message
// handler "keldor" and answer a JSON text; events arrive as "keldor:<event>" DOM events.

export type HostEvent =
  | "solver_iteration_complete"
  | "solver_exited"
  | "error_callback"
  | "post_flop_tree_size_estimated"
  | "deep-link"
  | "update_progress";

export type Platform = "windows" | "macos" | "linux" | "ios" | "android";

export interface UpdateInfo {
  version: string;
  notes?: string;
}

export type UpdateProgress =
  | { event: "Started"; contentLength: number }
  | { event: "Progress"; chunkLength: number }
  | { event: "Finished" };

/** The labels of a message dialog's buttons. */
export interface DialogLabels {
  ok: string;
  yes: string;
  no: string;
}

interface MessageHandler {
  postMessage(message: { cmd: string; args: Record<string, unknown> }): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { keldor?: MessageHandler } };
  }
}

const PLATFORMS: readonly string[] = ["windows", "macos", "linux", "ios", "android"];

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null;

export class Host {
  constructor(private readonly handler: MessageHandler) {}

  /** Runs a host command; rejects with the host's error text. */
  async invoke(cmd: string, args: Record<string, unknown> = {}): Promise<unknown> {
    const answer = await this.handler.postMessage({ cmd, args });
    return typeof answer === "string" ? (JSON.parse(answer) as unknown) : answer;
  }

  /** Subscribes to a host event; returns the unsubscribe function. */
  listen(event: HostEvent, handler: (payload: unknown) => void): () => void {
    const name = `keldor:${event}`;
    const listener = (e: Event) => {
      handler(e instanceof CustomEvent ? (e.detail as unknown) : undefined);
    };
    window.addEventListener(name, listener);
    return () => {
      window.removeEventListener(name, listener);
    };
  }

  async minimizeWindow(): Promise<void> {
    await this.invoke("plugin:window|minimize");
  }

  async isMaximized(): Promise<boolean> {
    return (await this.invoke("plugin:window|is_maximized")) === true;
  }

  async maximizeWindow(): Promise<void> {
    await this.invoke("plugin:window|maximize");
  }

  async unmaximizeWindow(): Promise<void> {
    await this.invoke("plugin:window|unmaximize");
  }

  async closeWindow(): Promise<void> {
    await this.invoke("plugin:window|close");
  }

  /** Hands a press in the title bar to the window manager as a window move. */
  async startDragging(): Promise<void> {
    await this.invoke("plugin:window|start_dragging");
  }

  async toggleMaximize(): Promise<void> {
    await this.invoke("plugin:window|internal_toggle_maximize");
  }

  /**
   * A native message dialog with its buttons labelled as given (the page's language); answers the
   * pressed button ("Ok", "Yes" or "No").
   */
  async message(
    message: string,
    title: string,
    buttons: "Ok" | "YesNo",
    labels: DialogLabels,
  ): Promise<string> {
    const answer = await this.invoke("plugin:dialog|message", {
      message,
      title,
      kind: "info",
      buttons,
      okLabel: labels.ok,
      yesLabel: labels.yes,
      noLabel: labels.no,
    });
    return typeof answer === "string" ? answer : "";
  }

  async openUrl(url: string): Promise<void> {
    await this.invoke("plugin:opener|open_url", { url });
  }

  async platform(): Promise<Platform> {
    const answer = await this.invoke("plugin:os|platform");
    if (typeof answer !== "string" || !PLATFORMS.includes(answer))
      throw new Error(`unsupported platform ${JSON.stringify(answer)}`);
    return answer as Platform;
  }

  async checkUpdate(): Promise<UpdateInfo | null> {
    const answer = await this.invoke("plugin:updater|check");
    return isObject(answer) && typeof answer.version === "string"
      ? { version: answer.version, notes: typeof answer.notes === "string" ? answer.notes : "" }
      : null;
  }

  /** Downloads, verifies and installs the pending update, reporting its progress. */
  async downloadAndInstall(onProgress: (progress: UpdateProgress) => void): Promise<void> {
    const stop = this.listen("update_progress", (payload) => {
      const progress = readUpdateProgress(payload);
      if (progress) onProgress(progress);
    });
    try {
      await this.invoke("plugin:updater|download_and_install");
    } finally {
      stop();
    }
  }

  async restart(): Promise<void> {
    await this.invoke("plugin:process|restart");
  }

  async keepAwake(on: boolean): Promise<void> {
    await this.invoke(on ? "plugin:nosleep|start" : "plugin:nosleep|stop", { payload: null });
  }
}

const count = (value: unknown) =>
  typeof value === "number" && Number.isFinite(value) && value >= 0 ? value : 0;

/** A download progress event; anything else is ignored. */
function readUpdateProgress(payload: unknown): UpdateProgress | null {
  if (!isObject(payload)) return null;
  const data = isObject(payload.data) ? payload.data : {};
  switch (payload.event) {
    case "Started":
      return { event: "Started", contentLength: count(data.contentLength) };
    case "Progress":
      return { event: "Progress", chunkLength: count(data.chunkLength) };
    case "Finished":
      return { event: "Finished" };
    default:
      return null;
  }
}

/** The shell's host, or null when the page runs in a plain browser. */
export function findHost(): Host | null {
  const handler = window.webkit?.messageHandlers?.keldor;
  return handler ? new Host(handler) : null;
}
