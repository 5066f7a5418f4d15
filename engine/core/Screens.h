// The largest board the editor allows per screen orientation.
// Owned by the match-3 core.
#pragma once

namespace Quorvane::Match3 {

class IScreen {
public:
    virtual ~IScreen() = default;
    virtual int MaxH() const = 0;
    virtual int MaxW() const = 0;
};

class M3Portrait : public IScreen {
public:
    int MaxH() const override { return 11; }
    int MaxW() const override { return 9; }
};

class M3Landscape : public IScreen {
public:
    int MaxH() const override { return 9; }
    int MaxW() const override { return 12; }
};

}  // namespace Quorvane::Match3
