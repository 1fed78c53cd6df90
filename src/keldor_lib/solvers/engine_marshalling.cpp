/*
 * Copies a spot's ranges, board and twelve size lists into vectors the object owns, then fills the
 * engine's flat record with pointers to their data and their lengths, plus the scalar fields
 * copied by value. The size lists are converted by bets_to_engine_sizes in the member
 * initialisers, in the order sizes_ documents. A loop then pairs each of the six player and street
 * groups of the record with sizes_ entries 2g and 2g + 1. The record's pointers stay valid while
 * this object lives, since no vector changes after construction.
 */
#include "engine_marshalling.h"

#include "starting_params_validation.h"

namespace keldor {

namespace {

// Addresses of one player and street's five record fields, so a single loop can fill all six
// groups.
struct SizeGroup {
  const double** bets;
  std::uint64_t* bets_length;
  const double** raises;
  std::uint64_t* raises_length;
  std::uint8_t* all_in;
};

}  // namespace

MarshalledStartingParams::MarshalledStartingParams(const IPostFlopStartingParameters& params)
    : oop_range_(params.oopRange),
      ip_range_(params.ipRange),
      board_(params.board),
      sizes_{
          bets_to_engine_sizes(params.oopFlopBets),  bets_to_engine_sizes(params.oopFlopRaises),
          bets_to_engine_sizes(params.oopTurnBets),  bets_to_engine_sizes(params.oopTurnRaises),
          bets_to_engine_sizes(params.oopRiverBets), bets_to_engine_sizes(params.oopRiverRaises),
          bets_to_engine_sizes(params.ipFlopBets),   bets_to_engine_sizes(params.ipFlopRaises),
          bets_to_engine_sizes(params.ipTurnBets),   bets_to_engine_sizes(params.ipTurnRaises),
          bets_to_engine_sizes(params.ipRiverBets),  bets_to_engine_sizes(params.ipRiverRaises)} {
  // Members are initialised before the body runs, so every vector is final and its data pointer
  // stable from here on.
  EngineStartingParameters& r = record_;
  r.oopRange = oop_range_.data();
  r.ipRange = ip_range_.data();
  r.board = board_.data();
  r.boardLength = board_.size();
  r.startingPot = params.startingPot;
  r.effectiveStack = params.effectiveStack;
  r.rake = params.rake;
  r.rakeCap = params.rakeCap;
  r.allInThreshold = params.allInThreshold;
  r.mergingThreshold = params.mergingThreshold;
  r.maxNumberOfActions = params.maxNumberOfActions;
  r.targetExploitability = params.targetExploitability;
  // Order must match sizes_ and all_in: OOP flop, turn, river, then IP; for example g = 4 is IP
  // turn, taking sizes_[8] as bets and sizes_[9] as raises.
  const std::array<SizeGroup, 6> groups = {{
      {&r.oopFlopBets, &r.oopFlopBetsLength, &r.oopFlopRaises, &r.oopFlopRaisesLength,
       &r.oopFlopAllIn},
      {&r.oopTurnBets, &r.oopTurnBetsLength, &r.oopTurnRaises, &r.oopTurnRaisesLength,
       &r.oopTurnAllIn},
      {&r.oopRiverBets, &r.oopRiverBetsLength, &r.oopRiverRaises, &r.oopRiverRaisesLength,
       &r.oopRiverAllIn},
      {&r.ipFlopBets, &r.ipFlopBetsLength, &r.ipFlopRaises, &r.ipFlopRaisesLength, &r.ipFlopAllIn},
      {&r.ipTurnBets, &r.ipTurnBetsLength, &r.ipTurnRaises, &r.ipTurnRaisesLength, &r.ipTurnAllIn},
      {&r.ipRiverBets, &r.ipRiverBetsLength, &r.ipRiverRaises, &r.ipRiverRaisesLength,
       &r.ipRiverAllIn},
  }};
  // Stored into the record's byte fields as 1 or 0.
  const std::array<bool, 6> all_in = {params.oopFlopAllIn,  params.oopTurnAllIn,
                                      params.oopRiverAllIn, params.ipFlopAllIn,
                                      params.ipTurnAllIn,   params.ipRiverAllIn};
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::vector<double>& bets = sizes_[2 * g];
    const std::vector<double>& raises = sizes_[2 * g + 1];
    *groups[g].bets = bets.data();
    *groups[g].bets_length = bets.size();
    *groups[g].raises = raises.data();
    *groups[g].raises_length = raises.size();
    *groups[g].all_in = all_in[g] ? 1 : 0;
  }
}

}  // namespace keldor
