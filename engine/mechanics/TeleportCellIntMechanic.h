// Teleport marks: an entry cell gives its token to the exit cell of the same number whenever gravity would drop a
// new token into the exit. Owned by the cell's mechanics ("TeleportEntry", "TeleportExit"); the teleport node pairs
// the numbers and moves the tokens.
#pragma once

#include <string>

#include "engine/core/AbstractMechanic.h"
#include "engine/mechanics/MechanicSubscriptions.h"

namespace Quorvane::Match3 {

class TeleportCellIntMechanic : public AbstractCellIntMechanic {
public:
    explicit TeleportCellIntMechanic(CellController* cell);

    // Numbers start at 1 (the setter keeps them there), also for a mark attached bare by an editor key.
    int _teleportNumber = 1;

    int TeleportNumber() const { return _teleportNumber; }
    /// Stored within 1..2147483647; the board's UI tuner shows it (the editor writes it on the mark).
    void SetTeleportNumber(int value);

    int ValuesLimit() const override { return 2; }
    void OnShiftPlus() override;
    void OnShiftMinus() override;
    void Clear() override;
    void SetArgs(JsonArgs& args) override;
    void Toggle() override;
    /// Requires "teleportNumber" beside the level.
    void LoadArgsInternal(const JsonArgs& args) override;

    /// The next free number of the mechanic kind T among the board's cells of this key (when others exist).
    template <class T>
    void SetNextTeleportNumber();

protected:
    /// The mark's part key and template, and where a palette tile of the kind is moved.
    virtual std::string PartKey() const = 0;
    virtual const Platform::ObjectTemplate* MarkTemplate(bool create) const = 0;
    virtual float PreviewY() const = 0;
    void DrawMark();

private:
    void OnToolbarPreview();
    void StepNumber(int delta);

    MechanicSubscriptions _cellEvents;
};

class TeleportEntryCellIntMechanic : public TeleportCellIntMechanic {
public:
    using TeleportCellIntMechanic::TeleportCellIntMechanic;
    std::string MechanicKey() const override { return "TeleportEntry"; }
    void UpdateMechanicView() override { DrawMark(); }
    void RunOnEditorInsert() override;

protected:
    std::string PartKey() const override { return "teleportEntryMark"; }
    const Platform::ObjectTemplate* MarkTemplate(bool create) const override;
    float PreviewY() const override { return 55.0f; }
};

class TeleportExitCellIntMechanic : public TeleportCellIntMechanic {
public:
    using TeleportCellIntMechanic::TeleportCellIntMechanic;
    std::string MechanicKey() const override { return "TeleportExit"; }
    void UpdateMechanicView() override { DrawMark(); }
    void RunOnEditorInsert() override;

protected:
    std::string PartKey() const override { return "teleportExitMark"; }
    const Platform::ObjectTemplate* MarkTemplate(bool create) const override;
    float PreviewY() const override { return -55.0f; }
};

}  // namespace Quorvane::Match3
