/* A host written in C: it includes only the public header, links only the
 * shared library, and takes a river spot from hand tables to a browsed,
 * trained root. Exits 0 on success. */

#define _POSIX_C_SOURCE 199309L

#include <stdatomic.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "keldor_engine.h"

#define COMBINATIONS 1326

/* Process-wide, like a host's cells: the objects live until the exit. */
static Xoroshiro128Plus* prng;
static TwoPlusTwoAdapter* evaluator;
static PostFlopGTOSolver* solver;

static atomic_int tablesFailed = -1;
static atomic_int trainingFinished = 0;

static void onTablesDone(int32_t failed) {
  tablesFailed = failed;
}
static void onProgress(double exploitability, double remainingTime, bool finished) {
  (void)exploitability;
  (void)remainingTime;
  if (finished) {
    trainingFinished = 1;
  }
}
static void onSolveError(bool isBadAlloc) {
  (void)isBadAlloc;
  trainingFinished = 1;
}
static void onBuildError(bool isBadAlloc) {
  (void)isBadAlloc;
}
static void onQueryError(void) {}

static void pause10ms(void) {
  const struct timespec tenMilliseconds = {0, 10000000};
  nanosleep(&tenMilliseconds, NULL);
}

static int fail(const char* what) {
  fprintf(stderr, "c_host_test: %s\n", what);
  return 1;
}

int main(void) {
  /* Every combination of either range, on Ks 7d 2c 9h 4s. */
  static double range[COMBINATIONS];
  const uint8_t board[] = {47, 22, 1, 32, 11};
  const double bets[] = {0.5};
  EngineStartingParameters params;
  NodeHands root;
  uint64_t i;
  int handsWithStrategy = 0;

  prng = engine_xoroshiro128_plus_new();
  evaluator = engine_two_plus_two_adapter_new();
  engine_generate_hand_look_up_table(evaluator, onTablesDone);
  while (tablesFailed == -1) {
    pause10ms();
  }
  if (tablesFailed != 0) {
    return fail("hand tables failed");
  }

  for (i = 0; i < COMBINATIONS; ++i) {
    range[i] = i % 7 == 0 ? 1.0 : 0.0;
  }
  memset(&params, 0, sizeof params);
  params.oopRange = range;
  params.ipRange = range;
  params.board = board;
  params.boardLength = sizeof board;
  params.startingPot = 100;
  params.effectiveStack = 100;
  params.oopRiverBets = bets;
  params.oopRiverBetsLength = 1;
  params.ipRiverBets = bets;
  params.ipRiverBetsLength = 1;

  solver = engine_solver_new((HandEvaluatorAbstractAdapter*)evaluator, (PRNGAbstractAdapter*)prng);
  if (engine_build_post_flop_tree(solver, &params, true, onBuildError) == 0) {
    return fail("build failed");
  }
  engine_solve_post_flop(solver, 0.0, onProgress, onSolveError);
  while (engine_get_exploitability(solver) > 1000.0) {
    pause10ms();
  }
  engine_stop_post_flop(solver);
  while (!trainingFinished) {
    pause10ms();
  }

  root = engine_get_hands_from_node(solver, NULL, 0, onQueryError);
  if (root.kind != 0 || root.player != 0 || root.handCount != COMBINATIONS ||
      root.actions.actionCount != 2) {
    return fail("unexpected root");
  }
  for (i = 0; i < COMBINATIONS; ++i) {
    handsWithStrategy += root.hands[i].strategy != NULL;
  }
  engine_delete_node_hands(root);
  if (handsWithStrategy == 0) {
    return fail("no hand at the root");
  }
  /* The training thread outlives its final report by a moment; let it end
   * before the process does. */
  for (i = 0; i < 20; ++i) {
    pause10ms();
  }
  return 0;
}
