# The bridge's pure parts: readers, writers, validation, marshalling, node
# views and the node-data parser. They need the engine's public header (for
# its record types), its test of a spot and nlohmann-json, so the fuzz build
# compiles them with that one engine source instead of the whole engine.
set(KELDOR_BRIDGE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KELDOR_BRIDGE_CORE_SOURCES
  ${KELDOR_BRIDGE_DIR}/solvers/command_args.cpp
  ${KELDOR_BRIDGE_DIR}/solvers/engine_marshalling.cpp
  ${KELDOR_BRIDGE_DIR}/solvers/host_services.cpp
  ${KELDOR_BRIDGE_DIR}/solvers/json_reader_rules.cpp
  ${KELDOR_BRIDGE_DIR}/solvers/json_text.cpp
  ${KELDOR_BRIDGE_DIR}/solvers/node_views_writer.cpp
  ${KELDOR_BRIDGE_DIR}/solvers/player_actions_node_parser.cpp
  ${KELDOR_BRIDGE_DIR}/solvers/post_flop_solver_state.cpp
  ${KELDOR_BRIDGE_DIR}/solvers/range_figures.cpp
  ${KELDOR_BRIDGE_DIR}/solvers/starting_params.cpp
  ${KELDOR_BRIDGE_DIR}/solvers/starting_params_bounds.cpp
  ${KELDOR_BRIDGE_DIR}/solvers/starting_params_reader.cpp
  ${KELDOR_BRIDGE_DIR}/solvers/starting_params_validation.cpp
  ${KELDOR_BRIDGE_DIR}/solvers/starting_params_writer.cpp
  ${KELDOR_BRIDGE_DIR}/string_conversion/string_conversion.cpp
)
set(KELDOR_ENGINE_SPOT_RULES_SOURCE
  ${KELDOR_BRIDGE_DIR}/../../Libs/Keldor-Lib/interface/spot_rules.cpp
)
set(KELDOR_BRIDGE_INCLUDE_DIRS
  ${KELDOR_BRIDGE_DIR}
  ${KELDOR_BRIDGE_DIR}/solvers
  ${KELDOR_BRIDGE_DIR}/../../Libs/Keldor-Lib/include
)
