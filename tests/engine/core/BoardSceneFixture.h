// The gtest fixture over the headless board scene.
#pragma once

#include <gtest/gtest.h>

#include "BoardScene.h"

namespace CoreTest {

// A gtest fixture holding one board scene per test.
class BoardSceneTest : public ::testing::Test {
protected:
    BoardScene scene;
};

}  // namespace CoreTest
