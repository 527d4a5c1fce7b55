#include "app/flighttest/Charts.h"

#include <plplot.h>

#include <algorithm>
#include <system_error>

namespace vyr::app {

namespace {

constexpr const char* kDevice = "pngcairo";

bool HasPngDevice()
{
    const char* menus[128];
    const char* names[128];
    const char** menu = menus;
    const char** name = names;
    int count = 128;
    plgFileDevs(&menu, &name, &count);
    for (int i = 0; i < count; ++i)
        if (std::string(name[i]) == kDevice) return true;
    return false;
}

struct Series {
    std::vector<PLFLT> x{}, y{};
    int colour = 2;
    bool points = false; ///< markers instead of a line
};

void Range(const std::vector<Series>& series, bool xAxis, PLFLT& lo, PLFLT& hi)
{
    lo = 1e30;
    hi = -1e30;
    for (const auto& s : series)
        for (PLFLT v : xAxis ? s.x : s.y) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (lo > hi) lo = 0.0, hi = 1.0;
    const PLFLT pad = std::max((hi - lo) * 0.08, 1.0);
    lo -= pad;
    hi += pad;
}

void Chart(const std::filesystem::path& file, const std::string& title, const char* xLabel, const char* yLabel,
           const std::vector<Series>& series, const char* legend)
{
    PLINT stream = 0;
    plmkstrm(&stream); // a stream of its own: nothing is shared between charts
    plsdev(kDevice);
    plsfnam(file.string().c_str());
    plsetopt("geometry", "1000x700");
    plscolbg(255, 255, 255);
    plscol0(1, 0, 0, 0);
    plscol0(2, 20, 80, 200);
    plscol0(3, 200, 40, 30);
    plscol0(4, 30, 150, 60);
    plinit();
    PLFLT x0, x1, y0, y1;
    Range(series, true, x0, x1);
    Range(series, false, y0, y1);
    plcol0(1);
    plsxax(6, 0); // whole numbers on the axes, no common exponent
    plsyax(6, 0);
    plenv(x0, x1, y0, y1, 0, 2); // axes with a grid
    pllab(xLabel, yLabel, title.c_str());
    for (const auto& s : series) {
        if (s.x.empty()) continue;
        plcol0(s.colour);
        if (s.points) {
            plssym(0.0, 1.6);
            plpoin(PLINT(s.x.size()), s.x.data(), s.y.data(), 17);
        } else {
            plwidth(2.5);
            plline(PLINT(s.x.size()), s.x.data(), s.y.data());
            plwidth(1.0);
        }
    }
    plcol0(1);
    plschr(0.0, 0.7);
    plmtex("t", 0.4, 0.5, 0.5, legend);
    plschr(0.0, 1.0);
    plend1();
}

} // namespace

bool WriteCharts(const std::filesystem::path& folder, const std::string& title, const FlightTestResults& results,
                 const ReferenceFigures& reference, std::vector<std::filesystem::path>& written, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        error = "cannot create the folder " + folder.string() + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    if (!HasPngDevice()) {
        error = std::string("PLplot has no \"") + kDevice + "\" device (Debian package plplot-driver-cairo)";
        return false;
    }

    Series speed{.colour = 2}, speedRef{.colour = 3, .points = true};
    for (const auto& l : results.levelSpeed) speed.x.push_back(l.tas * 3.6), speed.y.push_back(l.altitude);
    for (const auto& p : reference.levelSpeed) speedRef.x.push_back(p.value), speedRef.y.push_back(p.altitude);
    Chart(folder / "speed.png", title + ": maximum level speed", "true airspeed (km/h)", "altitude (m)", {speed, speedRef},
          "line: model at full power; points: reference figures");

    Series climb{.colour = 2}, climbRef{.colour = 3, .points = true};
    for (const auto& c : results.climb) climb.x.push_back(c.rate), climb.y.push_back(c.altitude);
    for (const auto& p : reference.climb) climbRef.x.push_back(p.value), climbRef.y.push_back(p.altitude);
    Chart(folder / "climb.png", title + ": rate of climb", "rate of climb at the best climb speed (m/s)", "altitude (m)",
          {climb, climbRef}, "line: model at full power; points: reference figures");

    Series sustained{.colour = 2}, instantaneous{.colour = 3};
    for (const auto& t : results.turns) {
        if (t.sustained > 0.0f) sustained.x.push_back(t.tas * 3.6), sustained.y.push_back(t.sustained);
        instantaneous.x.push_back(t.tas * 3.6);
        instantaneous.y.push_back(t.instantaneous);
    }
    Chart(folder / "turn.png", title + ": turn rate at 1,000 m", "true airspeed (km/h)", "turn rate (deg/s)",
          {sustained, instantaneous}, "blue: sustained (level, full power); red: instantaneous (stall or load limit)");

    written = {folder / "speed.png", folder / "climb.png", folder / "turn.png"};
    return true;
}

} // namespace vyr::app
