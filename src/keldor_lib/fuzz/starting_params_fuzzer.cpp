// Raw bytes as the page could send them for "build_post_flop_tree": parsed as
// JSON, read as a spot, validated, written back. Whatever the bytes, the
// reader answers a spot or an error text, a spot reads back from its own
// reply unchanged, and the argument error is a well-formed JSON string.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "command_args.h"
#include "engine_marshalling.h"
#include "solver_commands.h"
#include "starting_params_reader.h"
#include "starting_params_validation.h"
#include "starting_params_writer.h"

namespace {

void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

void check_argument_error(const std::string& text) {
  const keldor::CommandReply reply = keldor::invalid_args("payload", "build_post_flop_tree", text);
  const nlohmann::json answer = nlohmann::json::parse(reply.json, nullptr, false);
  require(reply.rejected && answer.is_string());
}

void check_spot(const keldor::IPostFlopStartingParameters& params) {
  const std::string reply = keldor::respond_starting_params(params);
  const keldor::ReadResult<keldor::IPostFlopStartingParameters> back =
      keldor::read_starting_params(nlohmann::json::parse(reply));
  require(back.ok() && back.value() == params);
  require(keldor::starting_params_to_json(params).size() == 29);
  if (keldor::validate_starting_params(params)) {
    const keldor::MarshalledStartingParams marshalled(params);
    require(marshalled.record()->boardLength >= 3 && marshalled.record()->boardLength <= 5);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nlohmann::json value = nlohmann::json::parse(data, data + size, nullptr, false);
  if (value.is_discarded()) {
    return 0;
  }
  const nlohmann::json args = {{"payload", value}};
  const auto params = keldor::read_starting_params_arg(args);
  if (params.ok()) {
    check_spot(params.value());
  } else {
    check_argument_error(params.error());
  }
  return 0;
}
