/*
 * Reads one bomb type from JSON over the struct's defaults and keeps its charge no heavier than
 * the bomb.
 */
#include "weapons/BombPreset.h"

#include "engine/assets/JsonReader.h"

namespace vyr {

BombPreset BombPreset::Load(const engine::JsonReader& r)
{
    BombPreset p;
    r.Read("designation", p.designation);
    r.Read("source", p.source);
    r.Read("notes", p.notes);
    r.Read("mass", p.mass, engine::FieldRange::Positive(20000));
    r.Read("length", p.length, engine::FieldRange::Positive(20));
    r.Read("diameter", p.diameter, engine::FieldRange::Positive(3));
    if (const engine::JsonReader f = r.Child("filler"); f.Present()) p.filler = ExplosiveFiller::Load(f);
    // Checked after both masses are read. When the file omits "mass", the default 50 kg is the
    // limit, so a 60 kg charge is reported and cut to 50.
    if (p.filler.mass > p.mass) {
        r.Error("filler", "mass " + std::to_string(p.filler.mass) + " kg is more than the whole bomb's " +
                              std::to_string(p.mass) + " kg; cut to it");
        p.filler.mass = p.mass;
    }
    r.ReportUnknownFields({"designation", "source", "notes", "sources", "mass", "length", "diameter", "filler"});
    return p;
}

} // namespace vyr
