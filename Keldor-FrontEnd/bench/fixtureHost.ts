// A stand-in for the application shell that answers from recorded node views, so the real page
// (controller, store and screens) can be looked at and measured without the engine.

export interface RecordedSpot {
  /** The spot's parameters in host units, as "get_starting_params" answers them. */
  params: unknown;
  /** Per recorded path, the host's answer to "get_hands_from_node" along it. */
  answers: { path: number[]; views: unknown[] }[];
}

const startsWith = (path: readonly number[], prefix: readonly number[]) =>
  prefix.every((step, i) => path[i] === step);

/** The answer for a path: the views along any recorded path that it begins. */
export function answerFor(spot: RecordedSpot, path: readonly number[]): unknown[] {
  const recorded = spot.answers.find((a) => startsWith(a.path, path));
  return recorded ? recorded.views.slice(0, path.length + 1) : [];
}

export interface FixtureHostHooks {
  /** Called with the moment each node reply is handed back to the page. */
  onNodeReply?: (at: number) => void;
  /** Lets a benchmark swap the answer (e.g. to alternate two recordings of one path). */
  transform?: (views: unknown[]) => unknown[];
}

/** A message handler in the shape of WebKit's, answering every command the page sends. */
export function fixtureHandler(spot: RecordedSpot, hooks: FixtureHostHooks = {}) {
  const answers: Record<string, (args: Record<string, unknown>) => unknown> = {
    look_up_table_generated: () => true,
    get_total_system_memory: () => 32 * 1024 ** 3,
    get_starting_params: () => spot.params,
    build_post_flop_tree: () => 1024 ** 3,
    estimate_post_flop_tree_size: () => 1024 ** 3,
    get_solver_exited: () => true,
    "plugin:os|platform": () => "linux",
    "plugin:updater|check": () => null,
    get_hands_from_node: (args) => {
      const path = Array.isArray(args.actions) ? (args.actions as number[]) : [];
      const views = answerFor(spot, path);
      return hooks.transform ? hooks.transform(views) : views;
    },
  };
  return {
    postMessage({ cmd, args }: { cmd: string; args: Record<string, unknown> }) {
      const text = JSON.stringify(answers[cmd]?.(args) ?? null);
      if (cmd === "get_hands_from_node") hooks.onNodeReply?.(performance.now());
      return Promise.resolve(text);
    },
  };
}
