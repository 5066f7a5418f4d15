// The token factory: turns a token kind name into the object template of that kind (base makers plus the
// active control's makers). Owned by the match-3 core; a plain-object singleton that lives for the run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/SimpleSingleton.h"
#include "engine/core/TokenColor.h"
#include "platform/core/OrderedMap.h"
#include "platform/scene/ObjectTemplate.h"

namespace Platform {
class SceneObject;
}

namespace Quorvane::Match3 {
class PuzzleTargetInst;
}

class M3Templates : public Assets::Quorvane::Common::Utils::SimpleSingleton<M3Templates> {
public:
    using Maker = std::function<Platform::ObjectTemplate()>;
    using MakerMap = Platform::OrderedMap<std::string, Maker>;

    M3Templates();

    MakerMap _baseTokenMakers;
    std::unique_ptr<MakerMap> _tokenMakers;
    MakerMap _previewMakers;

    // Built on first use: the base makers, then the active control's; a name given twice is std::logic_error.
    const MakerMap& TokenMakers();
    // An empty template when no maker has the name or the maker's node gives none.
    Platform::ObjectTemplate GetTokenByName(std::string_view tokenName);
    // Preview of a mechanic or token for the palette and the goals panel; empty when there is none.
    Platform::ObjectTemplate GetGOByMechanicName(std::string_view mechanicName);
    // A goal's icon object: a new empty object without an icon maker; a token's object (a plain token recoloured
    // to the goal's colour first); a scene object as it is; none otherwise.
    Platform::SceneObject* GetGOByTargetTypeInst(const Quorvane::Match3::PuzzleTargetInst& target,
                                                 Quorvane::Match3::TokenColor targetTokenColor);

    // A feature library gives a base kind its template maker when it loads (std::out_of_range for other names).
    void SetBaseMaker(const std::string& name, Maker maker);
    // A feature library registers the preview of an overlay ("Flasher", "Dirt", "Beetle", "Bobbers").
    void SetPreviewMaker(const std::string& mechanicName, Maker maker);

    // Tests: forget the merged map so that the next use rebuilds it with the control active then.
    void ResetMergedMakers() { _tokenMakers.reset(); }
};
