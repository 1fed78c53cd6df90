/*
 * Checks is_software_renderer against realistic GL_RENDERER strings. Software rasterizers must
 * match in any letter case. GPU drivers must not match, including those whose names mention LLVM.
 * The empty name that a failed probe yields must count as hardware.
 */
#include "software_gl.h"

#include <gtest/gtest.h>

#include <string_view>

namespace keldor {
namespace {

TEST(SoftwareGl, TellsSoftwareRenderersFromGpus) {
  struct Case {
    std::string_view renderer;
    bool software;
  };
  for (const Case& c : {
           Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
           Case{"softpipe", true},
           Case{"Mesa X11 swrast", true},
           Case{"Software Rasterizer", true},
           Case{"Google SwiftShader", true},
           Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
           Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
           Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
           Case{"SVGA3D; build: RELEASE;  LLVM;", false},
           Case{"", false},
       }) {
    EXPECT_EQ(is_software_renderer(c.renderer), c.software) << c.renderer;
  }
}

}  // namespace
}  // namespace keldor
