#pragma once
// The engine's flat spot record together with the buffers it points to. Every
// buffer is a fresh copy made for one engine call and released with the
// object, whatever the call answered; the submitted parameters are not
// pointed to. The object cannot be copied or moved: the record points into it.

#include <array>
#include <cstdint>
#include <vector>

#include "keldor_engine.h"
#include "starting_params.h"

namespace keldor {

class MarshalledStartingParams {
 public:
  explicit MarshalledStartingParams(const IPostFlopStartingParameters& params);
  MarshalledStartingParams(const MarshalledStartingParams&) = delete;
  MarshalledStartingParams& operator=(const MarshalledStartingParams&) = delete;

  const EngineStartingParameters* record() const { return &record_; }

 private:
  std::vector<double> oop_range_;
  std::vector<double> ip_range_;
  std::vector<std::uint8_t> board_;
  // OOP flop bets, raises, turn bets, raises, river bets, raises; then IP.
  std::array<std::vector<double>, 12> sizes_;
  EngineStartingParameters record_{};
};

}  // namespace keldor
