/*
 * Turns series of positive points into the SVG text of a log-log chart. FitAxis first finds the
 * whole decades that hold the data, Render then maps values to pixels with the two axes and emits
 * background, grid, frame, captions, series and legend, and Write puts the result in a file. SVG
 * paints in document order, so the lines and markers end up on top of the grid.
 */
#include "SvgPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

namespace TarnBench {

namespace {

// The margins leave a plot area of 390 by 320; the right one is wide because the legend stands in
// it.
const double WIDTH = 640;
const double HEIGHT = 420;
const double LEFT = 80;
const double RIGHT = 170;
const double TOP = 40;
const double BOTTOM = 60;

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

/// 1000 as "1,000" and 0.1 as "0.1": tick labels a reader takes in at a glance.
std::string TickLabel(double value)
{
    // Rounding to a whole number would turn the labels below 1 into 0 or 1, so these keep their
    // fraction.
    if (value < 1)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    std::string digits = std::to_string(static_cast<long long>(std::llround(value)));
    // Going from the right keeps the positions still to come valid: 1234567 becomes 1234,567 at 4,
    // then 1,234,567 at 1. Three digits or fewer start at 0 or below and get no comma.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

// Goes through the input once, so the ampersand of an entity just written is not escaped again.
// Quotes pass unchanged, which suits element text but not attribute values.
std::string Escape(const std::string& text)
{
    std::string escaped;
    for (const char c : text)
    {
        if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else if (c == '&')
            escaped += "&amp;";
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

SvgPlot::SvgPlot(std::string title_, std::string xLabel_, std::string yLabel_)
    : title(std::move(title_)), xLabel(std::move(xLabel_)), yLabel(std::move(yLabel_))
{
}

// Rounds the range outwards to powers of ten: values from 3 to 450 give decades 0 to 3, an axis
// from 1 to 1000. Without a positive value the default axis, 1 to 10, stays.
SvgPlot::Axis SvgPlot::FitAxis(bool vertical) const
{
    double low = std::numeric_limits<double>::max();
    double high = 0;
    for (const PlotSeries& series : allSeries)
        for (const auto& point : series.points)
        {
            const double value = vertical ? point.second : point.first;
            if (value <= 0)
                continue;
            low = std::min(low, value);
            high = std::max(high, value);
        }
    Axis axis;
    if (high <= 0)
        return axis;
    axis.lowDecade = std::floor(std::log10(low));
    // At least one decade, or Render would divide by zero: if all values are 10, both logarithms
    // are 1 and the axis becomes 1 to 2.
    axis.highDecade = std::max(axis.lowDecade + 1, std::ceil(std::log10(high)));
    return axis;
}

std::string SvgPlot::Render() const
{
    const Axis xAxis = FitAxis(false);
    const Axis yAxis = FitAxis(true);
    const double plotWidth = WIDTH - LEFT - RIGHT;
    const double plotHeight = HEIGHT - TOP - BOTTOM;
    auto x = [&](double value) {
        return LEFT + (std::log10(value) - xAxis.lowDecade) / (xAxis.highDecade - xAxis.lowDecade) * plotWidth;
    };
    auto y = [&](double value) {
        // SVG's y grows downwards, so the height is taken off the bottom edge: on an axis from 1
        // to 100, the value 10 lands at 360 - 160 = 200.
        return TOP + plotHeight -
               (std::log10(value) - yAxis.lowDecade) / (yAxis.highDecade - yAxis.lowDecade) * plotHeight;
    };

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << WIDTH << "\" height=\"" << HEIGHT
        << "\" viewBox=\"0 0 " << WIDTH << ' ' << HEIGHT << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg << "<text x=\"" << Number(LEFT + plotWidth / 2) << "\" y=\"24\" text-anchor=\"middle\" font-size=\"15\">"
        << Escape(title) << "</text>\n";

    // Grid: a line at every 1, 2 and 5 of each decade, labels at the decades.
    for (double decade = xAxis.lowDecade; decade <= xAxis.highDecade; ++decade)
    {
        const double value = std::pow(10.0, decade);
        svg << "<line x1=\"" << Number(x(value)) << "\" y1=\"" << TOP << "\" x2=\"" << Number(x(value)) << "\" y2=\""
            << TOP + plotHeight << "\" stroke=\"#ccc\"/>\n";
        svg << "<text x=\"" << Number(x(value)) << "\" y=\"" << TOP + plotHeight + 18
            << "\" text-anchor=\"middle\">" << TickLabel(value) << "</text>\n";
    }
    for (double decade = yAxis.lowDecade; decade <= yAxis.highDecade; ++decade)
        for (const double step : {1.0, 2.0, 5.0})
        {
            const double value = step * std::pow(10.0, decade);
            // In the top decade only step 1 lies on the plot; 2 and 5 would be drawn above it. The
            // small tolerance keeps the top line when the logarithm comes out a hair too large.
            if (std::log10(value) > yAxis.highDecade + 1e-9)
                break;
            svg << "<line x1=\"" << LEFT << "\" y1=\"" << Number(y(value)) << "\" x2=\"" << LEFT + plotWidth
                << "\" y2=\"" << Number(y(value)) << "\" stroke=\"" << (step == 1.0 ? "#ccc" : "#eee") << "\"/>\n";
            svg << "<text x=\"" << LEFT - 6 << "\" y=\"" << Number(y(value) + 4) << "\" text-anchor=\"end\">"
                << TickLabel(value) << "</text>\n";
        }
    svg << "<rect x=\"" << LEFT << "\" y=\"" << TOP << "\" width=\"" << plotWidth << "\" height=\"" << plotHeight
        << "\" fill=\"none\" stroke=\"black\"/>\n";
    svg << "<text x=\"" << Number(LEFT + plotWidth / 2) << "\" y=\"" << HEIGHT - 18 << "\" text-anchor=\"middle\">"
        << Escape(xLabel) << "</text>\n";
    svg << "<text transform=\"translate(22 " << Number(TOP + plotHeight / 2)
        << ") rotate(-90)\" text-anchor=\"middle\">" << Escape(yLabel) << "</text>\n";

    double legendY = TOP + 10;
    for (const PlotSeries& series : allSeries)
    {
        const std::string dash = series.dashed ? " stroke-dasharray=\"6 4\"" : "";
        svg << "<polyline fill=\"none\" stroke=\"" << series.colour << "\" stroke-width=\"2\"" << dash
            << " points=\"";
        for (const auto& point : series.points)
            svg << Number(x(point.first)) << ',' << Number(y(point.second)) << ' ';
        svg << "\"/>\n";
        for (const auto& point : series.points)
            svg << "<circle cx=\"" << Number(x(point.first)) << "\" cy=\"" << Number(y(point.second))
                << "\" r=\"3.5\" fill=\"" << series.colour << "\"/>\n";
        const double legendX = LEFT + plotWidth + 14;
        svg << "<line x1=\"" << legendX << "\" y1=\"" << legendY << "\" x2=\"" << legendX + 24 << "\" y2=\""
            << legendY << "\" stroke=\"" << series.colour << "\" stroke-width=\"2\"" << dash << "/>\n";
        svg << "<text x=\"" << legendX + 30 << "\" y=\"" << legendY + 4 << "\">" << Escape(series.label)
            << "</text>\n";
        legendY += 20;
    }
    svg << "</svg>\n";
    return svg.str();
}

bool SvgPlot::Write(const std::string& path) const
{
    std::ofstream file(path, std::ios::binary);
    file << Render();
    // Closing flushes the buffer, so a write that fails only then still shows in the state
    // returned. A file that could not be opened gives false too.
    file.close();
    return static_cast<bool>(file);
}

} // namespace TarnBench
