#pragma once
// The engine's pluggable hand evaluator. The host creates one, has its tables
// generated once, and hands it to the solver; the virtual slots below keep
// their order because the flat interface passes the object across as is.

#include <array>
#include <cstdint>
#include <string>

#include "keldor/cards/cards.h"
#include "keldor/evaluator/hand_classification.h"

namespace Keldor {

class HandEvaluatorAbstractAdapter {
 public:
  virtual ~HandEvaluatorAbstractAdapter() = default;

  // Ranks up to ten hands on a full board (each hand packed low byte card 1,
  // high byte card 2) and, when classify is set, sorts each into the made-hand
  // categories.
  virtual HandStrengthsResult handStrengthsOnBoard(
      const std::array<std::uint16_t, MAX_SHOWDOWN_HANDS>& hands, const Board& board,
      bool classify) const = 0;

  virtual void saveHandRanks(const std::string& path) const = 0;
  virtual void saveIds(const std::string& path) const = 0;
  virtual void loadHandRanks(const std::string& path) = 0;
  virtual void loadIds(const std::string& path) = 0;

 protected:
  HandEvaluatorAbstractAdapter() = default;
  HandEvaluatorAbstractAdapter(const HandEvaluatorAbstractAdapter&) = default;
  HandEvaluatorAbstractAdapter& operator=(const HandEvaluatorAbstractAdapter&) = default;
};

}  // namespace Keldor
