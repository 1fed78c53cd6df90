import { Host, type HostEvent } from "../host";

export interface Invocation {
  cmd: string;
  args: Record<string, unknown>;
}

type Reply = (args: Record<string, unknown>) => unknown;

/** Ends the listening of every fake host's page; see `silenceFakeHosts`. */
const listening = new Set<() => void>();

/** A host whose page stops listening once a test is over. */
class TestHost extends Host {
  override listen(event: HostEvent, handler: (payload: unknown) => void) {
    const stop = super.listen(event, handler);
    listening.add(stop);
    return stop;
  }
}

/**
 * Events are fired on the window: without this, every controller of an earlier test would go on
 * answering them, which slows each test down and may hide what the test's own controller does.
 */
export function silenceFakeHosts() {
  for (const stop of listening) stop();
  listening.clear();
}

/**
 * Stands in for the shell's message handler: records every command, answers from a table (null by
 * default, as JSON text like the shell) and fires events the way the shell does.
 */
export class FakeHost {
  readonly calls: Invocation[] = [];
  private readonly answers = new Map<string, Reply>();
  readonly host = new TestHost({
    postMessage: async ({ cmd, args }) => {
      this.calls.push({ cmd, args });
      const value = await this.answers.get(cmd)?.(args);
      return JSON.stringify(value ?? null);
    },
  });

  /** Sets the answer of a command: a value, or a function of the arguments (may throw or await). */
  answer(cmd: string, answer: unknown): this {
    this.answers.set(cmd, typeof answer === "function" ? (answer as Reply) : () => answer);
    return this;
  }

  fire(event: HostEvent, payload: unknown) {
    window.dispatchEvent(new CustomEvent(`keldor:${event}`, { detail: payload }));
  }

  names(): string[] {
    return this.calls.map((call) => call.cmd);
  }

  count(cmd: string): number {
    return this.calls.filter((call) => call.cmd === cmd).length;
  }
}

/** A promise settled from outside, to hold a host answer in flight. */
export function deferred<T = unknown>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => {
    resolve = r;
  });
  return { promise, resolve };
}
