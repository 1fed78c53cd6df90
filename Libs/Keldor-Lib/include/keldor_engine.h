#ifndef KELDOR_ENGINE_H
#define KELDOR_ENGINE_H
/*
 * The flat interface of the Keldor solver engine: plain functions with C
 * linkage, plain records and plain function pointers, so that a host written
 * in any language can drive the engine.
 *
 * The host creates a random source, a hand evaluator and a solver once and
 * keeps them for the life of the process (the solver keeps pointers to the
 * other two). Table generation and training run on detached threads that the
 * engine starts and owns; builds, size estimates and node queries run on the
 * caller's thread. Functions that run engine work never let a failure out:
 * they write one fixed line to standard error, call the caller's error
 * callback where there is one and answer a neutral value. Records returned by
 * the engine are given back to the engine's own release functions.
 *
 * The regrets and strategy sums that training keeps live in one locked arena
 * for the whole process, which serves the tree of one solver at a time,
 * however many solvers the host makes. So one build or solve start runs at a
 * time in the process: a build or a solve of any solver is refused through
 * its error callback while any solver trains (from engine_solve_post_flop
 * until engine_get_solver_exited answers true) or builds, leaving that one
 * undisturbed. A build of one solver ends the tree of the solver built before
 * it: that solver's node queries then answer as without a tree, through
 * their error callback, and its solves fail as having no tree. Node queries,
 * size estimates, the stop and cancel functions and the flag and
 * exploitability readers may be called at any time, from any thread; node
 * queries of one tree run side by side, a node query never waits for a
 * build, and no number of queries holds off a build, a solve's start or a
 * stop (see engine_get_hands_from_node).
 *
 * No callback runs while the engine holds a lock of its own. A callback may
 * call any function of the engine, a build or solve of the solver it came
 * from included: that call answers, or is refused through its own callback,
 * and never waits for the call the callback came from.
 *
 * Every function that takes a solver answers a null one with its neutral
 * value, calling back nothing: 0 from a build or an estimate, nothing done by
 * a cancel or a solve, true from the stop, false from the flag readers, 100
 * from the exploitability reader, the all-zero record from a node query.
 *
 * Handles are opaque. The evaluator and random-source handles are handed to
 * engine_solver_new as pointers to their abstract interfaces (same address).
 */

/* Plain C for every host: the C++ modernisations do not apply here. */
/* NOLINTBEGIN(modernize-*) */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
namespace Keldor {
class PostFlopGTOSolver;
class TwoPlusTwoAdapter;
class HandEvaluatorAbstractAdapter;
class Xoroshiro128Plus;
class PRNGAbstractAdapter;
}  // namespace Keldor
typedef Keldor::PostFlopGTOSolver PostFlopGTOSolver;
typedef Keldor::TwoPlusTwoAdapter TwoPlusTwoAdapter;
typedef Keldor::HandEvaluatorAbstractAdapter HandEvaluatorAbstractAdapter;
typedef Keldor::Xoroshiro128Plus Xoroshiro128Plus;
typedef Keldor::PRNGAbstractAdapter PRNGAbstractAdapter;
#define KELDOR_NOEXCEPT noexcept
extern "C" {
#else
typedef struct PostFlopGTOSolver PostFlopGTOSolver;
typedef struct TwoPlusTwoAdapter TwoPlusTwoAdapter;
typedef struct HandEvaluatorAbstractAdapter HandEvaluatorAbstractAdapter;
typedef struct Xoroshiro128Plus Xoroshiro128Plus;
typedef struct PRNGAbstractAdapter PRNGAbstractAdapter;
#define KELDOR_NOEXCEPT
#endif

#define KELDOR_API __attribute__((visibility("default")))

/* The largest chip amount a tree holds: a tree keeps its pots, stacks and
 * street totals in unsigned 32 bits. The largest amount a spot's tree can
 * reach is its final pot, startingPot + 2 x effectiveStack, so a spot is
 * built or estimated only when keldor_chips_fit says so; any other spot is
 * refused through the error callback, never built with wrapped amounts. */
#define KELDOR_MAX_CHIPS UINT64_C(4294967295)

/* Whether every chip amount of a spot fits a tree: the final pot is at most
 * KELDOR_MAX_CHIPS, and so is the rake cap (no pot pays more). */
static inline bool keldor_chips_fit(uint64_t startingPot, uint64_t effectiveStack,
                                    uint64_t rakeCap) {
  return startingPot <= KELDOR_MAX_CHIPS &&
         effectiveStack <= (KELDOR_MAX_CHIPS - startingPot) / 2 && rakeCap <= KELDOR_MAX_CHIPS;
}

/* The largest bet or raise size, in pots: more than a thousand pots is all-in
 * for any stack a spot can have, and far larger sizes overflow chip amounts. */
#define KELDOR_MAX_SIZE 1000.0

/* A spot for a build or a size estimate. The caller owns the record and every
 * buffer it points to for the duration of the call; the engine copies what it
 * keeps. Sizes are pot fractions, all-in flags 1 (true) or 0 (false). A build
 * or estimate of a spot that breaks a rule of engine_check_starting_parameters
 * is refused through the error callback. */
typedef struct EngineStartingParameters {
  const double* oopRange; /* 1326 weights in combination order */
  const double* ipRange;  /* 1326 weights in combination order */
  const uint8_t* board;   /* card values in dealing order */
  uint64_t boardLength;
  uint64_t startingPot;
  uint64_t effectiveStack;
  double rake;
  uint64_t rakeCap;
  double allInThreshold;
  double mergingThreshold;
  uint64_t maxNumberOfActions;
  double targetExploitability; /* carried for the host; the solve takes its own target */
  const double* oopFlopBets;
  uint64_t oopFlopBetsLength;
  const double* oopFlopRaises;
  uint64_t oopFlopRaisesLength;
  uint8_t oopFlopAllIn;
  const double* oopTurnBets;
  uint64_t oopTurnBetsLength;
  const double* oopTurnRaises;
  uint64_t oopTurnRaisesLength;
  uint8_t oopTurnAllIn;
  const double* oopRiverBets;
  uint64_t oopRiverBetsLength;
  const double* oopRiverRaises;
  uint64_t oopRiverRaisesLength;
  uint8_t oopRiverAllIn;
  const double* ipFlopBets;
  uint64_t ipFlopBetsLength;
  const double* ipFlopRaises;
  uint64_t ipFlopRaisesLength;
  uint8_t ipFlopAllIn;
  const double* ipTurnBets;
  uint64_t ipTurnBetsLength;
  const double* ipTurnRaises;
  uint64_t ipTurnRaisesLength;
  uint8_t ipTurnAllIn;
  const double* ipRiverBets;
  uint64_t ipRiverBetsLength;
  const double* ipRiverRaises;
  uint64_t ipRiverRaisesLength;
  uint8_t ipRiverAllIn;
} EngineStartingParameters;

/* The rules a spot keeps. engine_check_starting_parameters tests them in this
 * order and answers the first one broken: the board's cards; a startingPot
 * of 0, then an effectiveStack of 0, then the two together; rake; rakeCap;
 * allInThreshold, mergingThreshold and targetExploitability; the weights of
 * oopRange, then ipRange; the sizes, list by list in record order; the
 * board's length; a hand in oopRange, then in ipRange; and last a game
 * between the two. */
typedef enum EngineSpotRule {
  ENGINE_SPOT_VALID = 0,
  ENGINE_SPOT_NOT_A_CARD = 1,     /* a board card outside 1..52; index: its position */
  ENGINE_SPOT_REPEATED_CARD = 2,  /* a board card dealt twice; index: the second position */
  ENGINE_SPOT_NO_CHIPS = 3,       /* startingPot or effectiveStack is 0 */
  ENGINE_SPOT_TOO_MANY_CHIPS = 4, /* the amounts do not fit a tree (keldor_chips_fit) */
  ENGINE_SPOT_NOT_A_FRACTION = 5, /* rake is not a finite number from 0 to 1 */
  ENGINE_SPOT_NOT_A_NUMBER = 6,   /* a threshold is not finite and 0 or more, or the target
                                     not from 0 to FLT_MAX (training holds it as a float) */
  ENGINE_SPOT_NOT_A_WEIGHT = 7,   /* a weight is not a finite number from 0 to 1; index:
                                     its combination */
  ENGINE_SPOT_NOT_A_SIZE = 8,     /* a size is not finite from 0 to KELDOR_MAX_SIZE;
                                     index: its position in the list */
  ENGINE_SPOT_BOARD_LENGTH = 9,   /* not 3 to 5 board cards */
  ENGINE_SPOT_NO_HAND = 10,       /* a range holds no combination of weight 0.01 or more
                                     that the board leaves */
  ENGINE_SPOT_NO_GAME = 11        /* no such combination of oopRange can meet one of
                                     ipRange: every pair shares a card; field: oopRange */
} EngineSpotRule;

/* The first rule a spot breaks: the rule, the record field that breaks it
 * (its name as in EngineStartingParameters, static text; null for a valid
 * spot) and the position in that field's buffer the rule names (0 when it
 * names none). */
typedef struct EngineSpotProblem {
  int32_t rule; /* an EngineSpotRule */
  const char* field;
  uint64_t index;
} EngineSpotProblem;

/* The actions of one node, in child order. Codes: fold 0, check 1, call 2,
 * bet 3, short all-in 4, raise 5, all-in 6; amounts are the acting player's
 * total bet on the street after the action (0 for check and fold). */
typedef struct NodeActions {
  uint64_t* actionCodes;
  uint64_t* amounts;
  uint64_t actionCount;
} NodeActions;

/* One hole-card combination at a node. All pointers are null, lengths 0,
 * weight and reachProduct 0 for a combination outside the acting player's
 * range or blocked by the board.
 *
 * reachProduct is the combination's weight times the opponent's reach over
 * the combinations that share no card with it: the chance that the acting
 * player holds this combination at the node, up to one factor common to the
 * node. The range-wide expected value and equity of any set of combinations
 * are their values weighted by it; the weight alone leaves out card removal
 * and what the opponent has given away on the path. Appended to the record
 * after weight, so the earlier fields keep their offsets. */
typedef struct NodeHand {
  double* strategy; /* average-strategy frequency per action */
  uint64_t strategyLength;
  double* values; /* expected value in chips, equity, equity realisation */
  uint64_t valuesLength;
  uint8_t* categories; /* 34 made-hand and draw flags */
  uint64_t categoriesLength;
  double weight;       /* range weight times the acting player's path probability */
  double reachProduct; /* weight times the opponent's reach live against the combination */
} NodeHand;

/* The answer of a node query. All zero, every field, when there is no solver
 * and after a failure (which calls the error callback). */
typedef struct NodeHands {
  NodeHand* hands; /* 1326 records in combination order, or null */
  uint64_t handCount;
  NodeActions actions;
  int32_t kind;    /* 0 player action, 1 chance, 2 terminal */
  uint64_t player; /* 0 out of position, 1 in position; all bits set for kinds 1 and 2 */
  uint64_t* path;  /* the engine's copy of the queried path */
  uint64_t pathLength;
} NodeHands;

typedef void (*ProgressCallback)(double exploitability, double remainingTime, bool finished);
typedef void (*SolveErrorCallback)(bool isBadAlloc);
typedef void (*TreeBuildErrorCallback)(bool isBadAlloc);
typedef void (*TreeSizeEstimationErrorCallback)(void);
typedef void (*NodeQueryErrorCallback)(void);
typedef void (*TableDoneCallback)(int32_t failed);

/* The build this engine belongs to, as its program carries it too: the
 * version and a build id, "4.0.0+1f2e3d4c5b6a". A host checks it before any
 * other call. Engines of earlier releases lack this function, so a host looks
 * it up by name rather than linking it. */
KELDOR_API const char* engine_build_identity(void) KELDOR_NOEXCEPT;

/* Objects the host keeps for the life of the process. A failure while
 * creating one ends the process. */
KELDOR_API Xoroshiro128Plus* engine_xoroshiro128_plus_new(void) KELDOR_NOEXCEPT;
KELDOR_API void engine_xoroshiro128_plus_delete(Xoroshiro128Plus* prng) KELDOR_NOEXCEPT;
KELDOR_API TwoPlusTwoAdapter* engine_two_plus_two_adapter_new(void) KELDOR_NOEXCEPT;
KELDOR_API void engine_two_plus_two_adapter_delete(TwoPlusTwoAdapter* evaluator) KELDOR_NOEXCEPT;
/* Null when either argument is null. */
KELDOR_API PostFlopGTOSolver* engine_solver_new(HandEvaluatorAbstractAdapter* evaluator,
                                                PRNGAbstractAdapter* prng) KELDOR_NOEXCEPT;

/* Generates the hand-rank tables on a new detached thread, then calls
 * done(0), or done(1) when generation failed; done may be null. */
KELDOR_API void engine_generate_hand_look_up_table(TwoPlusTwoAdapter* evaluator,
                                                   TableDoneCallback done) KELDOR_NOEXCEPT;

/* The one test of a spot before a build or an estimate, which refuse what it
 * refuses; a host may ask it first to say what is wrong. The record's ranges
 * must hold 1326 weights each and every length must match its buffer. */
KELDOR_API EngineSpotProblem
engine_check_starting_parameters(const EngineStartingParameters* params) KELDOR_NOEXCEPT;

/* Tree size in bytes; 0 on failure or when cancelled. A spot that breaks a
 * rule (engine_check_starting_parameters), or a build while any solver of the
 * process trains or builds, is refused, error(false), leaving every solver as
 * it was: the last tree stays usable. A tree larger than the memory available
 * is refused before it is allocated, as out of memory. The error callback
 * may be null, here and in the estimate, the solve and the node queries: the
 * answer (or the solver's exited flag) then tells of a failure alone. */
KELDOR_API uint64_t engine_build_post_flop_tree(PostFlopGTOSolver* solver,
                                                const EngineStartingParameters* params,
                                                bool computeIsomorphism,
                                                TreeBuildErrorCallback error) KELDOR_NOEXCEPT;
/* Estimated tree size in bytes; 0 when cancelled or failed. Leaves the
 * solver's spot and tree untouched, so it may run while any solver trains or
 * builds; a build never stops it. Counting stops past twice the machine's
 * physical memory, answering the count so far, which exceeds that. */
KELDOR_API uint64_t engine_estimate_post_flop_tree_size(
    PostFlopGTOSolver* solver, const EngineStartingParameters* params, bool computeIsomorphism,
    TreeSizeEstimationErrorCallback error) KELDOR_NOEXCEPT;
/* Stops every estimate and build of the solver running when it is called,
 * which then answer 0; a cancelled build leaves the solver without a tree.
 * A call that starts after it is not stopped, whatever call came between,
 * so a host may cancel just before it starts a build, estimate or solve. */
KELDOR_API void engine_cancel_tree_size_estimation(PostFlopGTOSolver* solver) KELDOR_NOEXCEPT;

/* Starts training on a new detached thread and returns at once, with the
 * solver already marked as not exited and its stop flag cleared, so a stop
 * sent after this returns reaches this run. Progress reports (the last one
 * with finished true) and failures arrive on that thread. A target of 0 trains
 * until stopped. Refused, error(false) on the calling thread, while any
 * solver of the process trains or builds, and for a target that is not a
 * number from 0 to FLT_MAX: training holds it as a float, and one beyond
 * would end training before its first measurement. Without a tree training
 * fails at once, error(false) on its thread. A run whose exploitability is
 * not a finite number fails, error(false), and never reports a finish. */
KELDOR_API void engine_solve_post_flop(PostFlopGTOSolver* solver, double targetExploitability,
                                       ProgressCallback progress,
                                       SolveErrorCallback error) KELDOR_NOEXCEPT;
/* Requests a stop; answers whether training had already exited. */
KELDOR_API bool engine_stop_post_flop(PostFlopGTOSolver* solver) KELDOR_NOEXCEPT;
KELDOR_API bool engine_get_solver_exit_flag(PostFlopGTOSolver* solver) KELDOR_NOEXCEPT;
KELDOR_API bool engine_get_solver_exited(PostFlopGTOSolver* solver) KELDOR_NOEXCEPT;
/* Percent of the starting pot. */
KELDOR_API double engine_get_exploitability(PostFlopGTOSolver* solver) KELDOR_NOEXCEPT;

/* The node reached by a path from the root: per node passed, the action index
 * at a player node and the dealt card value at a chance node. Queries of one
 * solver, this and engine_get_node_actions, run side by side from any number
 * of threads, and none is turned away for another. A build or solve of the
 * solver that needs the tree goes before every query asked after it, so it
 * waits only for the queries already running. A query that comes while a
 * build of its solver waits for those, or replaces the tree, waits at most
 * for those queries, never for the build: like every query that fails (no
 * tree, a path the tree does not hold), it calls error, once, and answers the
 * all-zero record (engine_get_node_actions: the empty one). One that comes
 * while the first solve on a tree readies it is answered once that is done,
 * a moment later.
 * Release the answer with engine_delete_node_hands. */
KELDOR_API NodeHands engine_get_hands_from_node(PostFlopGTOSolver* solver, const uint64_t* path,
                                                uint64_t pathLength,
                                                NodeQueryErrorCallback error) KELDOR_NOEXCEPT;
KELDOR_API void engine_delete_node_hands(NodeHands hands) KELDOR_NOEXCEPT;
KELDOR_API NodeActions engine_get_node_actions(PostFlopGTOSolver* solver, const uint64_t* path,
                                               uint64_t pathLength,
                                               NodeQueryErrorCallback error) KELDOR_NOEXCEPT;
KELDOR_API void engine_delete_node_actions(NodeActions actions) KELDOR_NOEXCEPT;

/* Compact text of a set of hand classes (0..168), e.g. "22-55, AKs"; values
 * from 169 name no class and are left out. Release it with
 * engine_free_string. */
KELDOR_API char* engine_range_to_string(const uint8_t* bytes, uint64_t count) KELDOR_NOEXCEPT;
KELDOR_API void engine_free_string(char* text) KELDOR_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#undef KELDOR_NOEXCEPT
#undef KELDOR_API

/* NOLINTEND(modernize-*) */

#endif /* KELDOR_ENGINE_H */
