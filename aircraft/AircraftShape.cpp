#include "aircraft/AircraftShape.h"

#include "engine/assets/JsonReader.h"

#include <algorithm>

namespace vyr {

using engine::FieldRange;
using engine::JsonReader;

namespace {

constexpr float kMaxExtent = 100.0f; // m: larger than any aircraft

// A station is written [z, width, top, bottom, squareness] or with a sixth value, x.
std::vector<AircraftShape::Section> ReadSections(const JsonReader& r, std::string_view field)
{
    std::vector<AircraftShape::Section> out;
    int i = 0;
    for (const JsonReader& e : r.Elements(field)) {
        std::vector<float> v;
        if (!e.ReadValue(v, FieldRange::Signed(kMaxExtent))) {
            ++i;
            continue;
        }
        if (v.size() < 5 || v.size() > 6) {
            r.Error(field, "station " + std::to_string(i) + ": needs [z, width, top, bottom, squareness(, x)]");
        } else if (v[1] < 0.0f || v[2] < v[3] || v[4] < 1.0f || v[4] > 20.0f) {
            r.Error(field, "station " + std::to_string(i) +
                               ": width must be ≥ 0, top ≥ bottom, squareness between 1 and 20");
        } else {
            out.push_back({v[0], v[1], v[2], v[3], v[4], v.size() > 5 ? v[5] : 0.0f});
        }
        ++i;
    }
    return out;
}

AircraftShape::Finish ReadFinish(const JsonReader& r)
{
    AircraftShape::Finish f = AircraftShape::Finish::Paint;
    r.ReadEnum("finish", f,
               {{"paint", AircraftShape::Finish::Paint},
                {"glass", AircraftShape::Finish::Glass},
                {"dark", AircraftShape::Finish::Dark},
                {"metal", AircraftShape::Finish::Metal},
                {"colour", AircraftShape::Finish::Colour}});
    return f;
}

void ReadColour(const JsonReader& r, std::string_view field, engine::Vector4& out)
{
    engine::Vector4 c = out;
    if (r.Read(field, c, FieldRange::Fraction())) out = c;
}

void ReadColours(const JsonReader& r, std::string_view field, std::vector<engine::Vector4>& out)
{
    std::vector<engine::Vector4> list;
    for (const JsonReader& e : r.Elements(field)) {
        engine::Vector4 c(1.0f);
        if (e.ReadValue(c, FieldRange::Fraction())) list.push_back(c);
    }
    if (!list.empty()) out = std::move(list);
}

} // namespace

std::string AircraftShape::SideNeutral(const std::string& name)
{
    std::string out;
    size_t i = 0;
    while (i < name.size()) {
        const bool wordStart = i == 0 || name[i - 1] == ' ';
        const bool side = wordStart && (name[i] == 'L' || name[i] == 'R') && (i + 1 == name.size() || name[i + 1] == ' ');
        if (side) {
            if (!out.empty() && out.back() == ' ') out.pop_back();
            i += 1;
            continue;
        }
        out += name[i++];
    }
    return out;
}

const AircraftShape::Surface& AircraftShape::SurfaceFor(const std::string& partName) const
{
    static const Surface kDefault;
    const std::string key = SideNeutral(partName);
    for (const Surface& s : surfaces)
        if (s.name == key) return s;
    return kDefault;
}

AircraftShape AircraftShape::FromJson(const nlohmann::json& j, const std::string& file, engine::ErrorReport& report)
{
    AircraftShape s;
    s.present = true;
    JsonReader r(j, file, report);
    r.Required("source", s.source);
    s.fuselage = ReadSections(r, "fuselage");
    if (!std::is_sorted(s.fuselage.begin(), s.fuselage.end(), [](const Section& a, const Section& b) { return a.z > b.z; }))
        r.Error("fuselage", "stations must run from the nose aft (z decreasing)");
    for (const JsonReader& n : r.Elements("fuselageNodes")) {
        FuselageNode f;
        n.Read("node", f.node);
        n.Read("from", f.from, FieldRange::Signed(kMaxExtent));
        n.ReportUnknownFields({"node", "from"});
        s.fuselageNodes.push_back(f);
    }
    std::sort(s.fuselageNodes.begin(), s.fuselageNodes.end(),
              [](const FuselageNode& a, const FuselageNode& b) { return a.from > b.from; });

    if (const JsonReader surfaces = r.Child("surfaces"); surfaces.Present() && surfaces.Node()->is_object()) {
        for (auto it = surfaces.Node()->begin(); it != surfaces.Node()->end(); ++it) {
            const JsonReader e = surfaces.Child(it.key());
            Surface sf;
            sf.name = it.key();
            e.Read("thickness", sf.thickness, FieldRange::Between(0.01, 0.4));
            e.Read("tipRound", sf.tipRound, FieldRange::Fraction());
            e.ReportUnknownFields({"thickness", "tipRound"});
            s.surfaces.push_back(sf);
        }
    }

    for (const JsonReader& b : r.Elements("bodies")) {
        Body body;
        b.ReadEnum("kind", body.kind, {{"loft", Body::Kind::Loft}, {"box", Body::Kind::Box}, {"tube", Body::Kind::Tube}});
        b.Read("node", body.node);
        b.Read("mirror", body.mirror);
        body.finish = ReadFinish(b);
        ReadColour(b, "color", body.color);
        body.sections = ReadSections(b, "sections");
        b.Read("center", body.center, FieldRange::Signed(kMaxExtent));
        b.Read("size", body.size, FieldRange::NonNegative(kMaxExtent));
        b.Read("from", body.from, FieldRange::Signed(kMaxExtent));
        b.Read("to", body.to, FieldRange::Signed(kMaxExtent));
        b.Read("radius", body.radius, FieldRange::Positive(kMaxExtent));
        b.ReportUnknownFields(
            {"kind", "node", "mirror", "finish", "color", "sections", "center", "size", "from", "to", "radius", "note"});
        if (body.kind == Body::Kind::Loft && body.sections.size() < 2) {
            b.Error("sections", "a loft needs at least two stations; left out");
            continue;
        }
        s.bodies.push_back(std::move(body));
    }

    if (const JsonReader p = r.Child("propeller"); p.Present()) {
        p.Read("blades", s.propeller.blades, FieldRange::Between(1, 8));
        p.Read("radius", s.propeller.radius, FieldRange::NonNegative(10));
        p.Read("rootChord", s.propeller.rootChord, FieldRange::Positive(2));
        p.Read("tipChord", s.propeller.tipChord, FieldRange::Positive(2));
        p.Read("bladeAngle", s.propeller.bladeAngle, FieldRange::Between(0, 80));
        p.Read("spinnerLength", s.propeller.spinnerLength, FieldRange::NonNegative(5));
        p.Read("spinnerRadius", s.propeller.spinnerRadius, FieldRange::NonNegative(2));
        p.Read("spinnerBack", s.propeller.spinnerBack, FieldRange::NonNegative(2));
        ReadColour(p, "spinnerColor", s.propeller.spinnerColor);
        ReadColour(p, "tipColor", s.propeller.tipColor);
        p.ReportUnknownFields({"blades", "radius", "rootChord", "tipChord", "bladeAngle", "spinnerLength",
                               "spinnerRadius", "spinnerBack", "spinnerColor", "tipColor", "note"});
    }
    if (const JsonReader g = r.Child("gear"); g.Present()) {
        g.Read("legTop", s.gear.legTop, FieldRange::Signed(kMaxExtent));
        g.Read("legRadius", s.gear.legRadius, FieldRange::Positive(1));
        g.Read("foldAxis", s.gear.foldAxis, FieldRange::Signed(1));
        g.Read("foldAngle", s.gear.foldAngle, FieldRange::Between(-180, 180));
        g.Read("tyreWidth", s.gear.tyreWidth, FieldRange::NonNegative(2));
        g.Read("tailLeg", s.gear.tailLeg, FieldRange::NonNegative(3));
        g.ReportUnknownFields({"legTop", "legRadius", "foldAxis", "foldAngle", "tyreWidth", "tailLeg", "note"});
    }
    if (const JsonReader c = r.Child("canopy"); c.Present()) {
        c.Read("slide", s.canopy.slide, FieldRange::NonNegative(5));
        c.Read("hingePoint", s.canopy.hingePoint, FieldRange::Signed(kMaxExtent));
        c.Read("hingeAxis", s.canopy.hingeAxis, FieldRange::Signed(1));
        c.Read("hingeAngle", s.canopy.hingeAngle, FieldRange::Between(-180, 180));
        c.Read("frames", s.canopy.frames, FieldRange::Signed(kMaxExtent));
        c.ReportUnknownFields({"slide", "hingePoint", "hingeAxis", "hingeAngle", "frames", "note"});
    }
    if (const JsonReader c = r.Child("cockpit"); c.Present()) {
        c.Read("panelAhead", s.cockpit.panelAhead, FieldRange::Between(0.3, 1.5));
        c.Read("panelWidth", s.cockpit.panelWidth, FieldRange::Between(0.2, 1.5));
        c.Read("panelHeight", s.cockpit.panelHeight, FieldRange::Between(0.1, 0.6));
        c.Read("openingBack", s.cockpit.openingBack, FieldRange::Between(0.1, 2.0));
        c.Read("sill", s.cockpit.sill, FieldRange::Between(0.0, 0.95));
        c.ReportUnknownFields({"panelAhead", "panelWidth", "panelHeight", "openingBack", "sill", "note"});
    }
    r.Read("flapAngle", s.flapAngle, FieldRange::Between(0, 90));
    r.Read("exhaust", s.exhaust, FieldRange::Signed(kMaxExtent));

    if (const JsonReader p = r.Child("paint"); p.Present()) {
        Paint& paint = s.paint;
        ReadColours(p, "upper", paint.upper);
        ReadColour(p, "under", paint.under);
        p.ReadEnum("pattern", paint.pattern,
                   {{"plain", Paint::Pattern::Plain},
                    {"disruptive", Paint::Pattern::Disruptive},
                    {"splinter", Paint::Pattern::Splinter},
                    {"mottle", Paint::Pattern::Mottle}});
        p.Read("patternScale", paint.patternScale, FieldRange::Positive(20));
        p.Read("demarcation", paint.demarcation, FieldRange::Signed(kMaxExtent));
        ReadColour(p, "antiGlare", paint.antiGlare);
        p.Read("antiGlareFrom", paint.antiGlareFrom, FieldRange::Signed(kMaxExtent));
        p.Read("antiGlareTo", paint.antiGlareTo, FieldRange::Signed(kMaxExtent));
        p.Read("seed", paint.seed, FieldRange::Between(0, 1e6));
        for (const JsonReader& m : p.Elements("markings")) {
            Marking mk;
            m.ReadEnum("kind", mk.kind,
                       {{"roundel", Marking::Kind::Roundel},
                        {"star", Marking::Kind::Star},
                        {"cross", Marking::Kind::Cross},
                        {"bar", Marking::Kind::Bar},
                        {"letters", Marking::Kind::Letters}});
            m.ReadEnum("view", mk.view,
                       {{"top", Marking::View::Top}, {"bottom", Marking::View::Bottom}, {"side", Marking::View::Side}});
            m.Read("at", mk.at, FieldRange::Signed(kMaxExtent));
            m.Read("size", mk.size, FieldRange::Positive(10));
            m.Read("mirror", mk.mirror);
            ReadColours(m, "colors", mk.colors);
            m.Read("text", mk.text);
            m.ReportUnknownFields({"kind", "view", "at", "size", "mirror", "colors", "text", "note"});
            paint.markings.push_back(std::move(mk));
        }
        p.ReportUnknownFields({"upper", "under", "pattern", "patternScale", "demarcation", "antiGlare", "antiGlareFrom",
                               "antiGlareTo", "seed", "markings", "note"});
    }
    r.ReportUnknownFields({"source", "notes", "fuselage", "fuselageNodes", "surfaces", "bodies", "propeller", "gear",
                           "canopy", "cockpit", "flapAngle", "exhaust", "paint"});
    return s;
}

} // namespace vyr
