// A generator cell: new tokens entering its column are often its chosen kind (a four-match bomb unless the level
// says otherwise), weighted by the level's "<kind>Generator" setting. Owned by its cell's mechanics ("Generator");
// the generator node answers the refill's question.
#pragma once

#include <optional>
#include <string>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/JsonArgs.h"
#include "engine/mechanics/MechanicSubscriptions.h"

namespace Quorvane::Match3 {

class GeneratorCellIntMechanic : public AbstractCellIntMechanic {
public:
    explicit GeneratorCellIntMechanic(CellController* cell);

    std::optional<Quorvane::Match3::JsonToken> JsonToken;  // the kind it makes, or none

    /// The record's kind, "BombMatch4" without a record.
    std::string TokenName() const;

    void RunOnEditorInsert() override;
    void UpdateMechanicView() override;
    std::string MechanicKey() const override { return "Generator"; }
    int ValuesLimit() const override { return 2; }
    void Clear() override;
    void SetArgs(JsonArgs& args) override;
    void LoadArgsInternal(const JsonArgs& args) override;

    /// The picker stored a new record: the view follows and the kind's setting is registered.
    void OnCurrentTokenChanged(bool makeEditorDirty);

private:
    void OnToolbarPreview();

    MechanicSubscriptions _cellEvents;
};

}  // namespace Quorvane::Match3
