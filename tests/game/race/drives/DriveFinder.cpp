// drivefinder: helps write a track's drive table. It runs a drive written as
// text on the real game, prints the course and where the drive stopped, draws
// the track and the course into a picture, and prints the steps as the C++
// table the drive test includes.
//
//   drivefinder [--frames=ms,ms,...] <track 1-10> <steps.txt> [picture.png]
//               [print every n frames] [left,bottom,right,top of the picture
//               in world units]
//
// "gold" in place of the steps file runs the track's own drive of the drive
// test, and the tool prints its course as the table of Courses.h.
//
// --frames gives the drawn frames' durations, taken in turn (by default the
// game's 1/60 s), to try a drive at the frame rates of a slower machine: each
// in milliseconds ("40") or as a fraction of a second ("1/25", the same 40
// ms, as the tests name their rates). The tool prints the durations it took.
//
// One step a line, '#' starts a comment:
//   right bodyX >= 1200 240
//   none objectY elevator >= 300 400
//   repeat 2 objectX ball >= 1500 900
//   right finished 900
// keys: none, left, right, down, or repeat and the count of steps it repeats;
// measures: bodyX, bodyY, raceTime, checkPoints, objectX <name>, objectY
// <name>, objectAngle <name> (degrees), bodyXFrom <name> (the body's x less
// the object's), finished; then >= or <=, the value, and the frame limit.
//
// With KEL_SCREENSHOT set to a file name, the frame the game shows one
// update after the drive stops is written there as a PNG.
#include "framework/GameObject.h"
#include "game/data/generated/CollisionActors.h"
#include "game/data/generated/LevelData.h"
#include "game/race/CheckPointClass.h"
#include "tests/game/race/drives/DriveRunner.h"
#include "tests/game/race/drives/Drives.h"
#include "tests/support/ImageFixtures.h"
#include "tools/groundgen/Ground.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using Drives::Step;

// The names stay alive for the steps' conditions.
std::vector<Step> ReadSteps(const std::string& path, std::deque<std::string>& names)
{
    // The file is read line by line, and number counts every line read, blank and comment lines
    // included, so the numbers in error messages match the text file.
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<Step> steps;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // find gives npos when a line has no '#', and substr up to npos keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string keys;
        // A line that is empty once its comment is cut has no first word and adds no step.
        if (!(words >> keys))
            continue;
        // Value-initialised, so repeat stays 0 for a plain step; Run and the table printer take 0
        // to mean "not a repeat".
        Step step{};
        // The count follows the word at once, and a missing count or one below 1 is refused. A
        // repeat step's keys are kNone, and its condition ends the whole repeated block.
        if (keys == "repeat" && !(words >> step.repeat && step.repeat > 0))
            throw std::runtime_error("line " + std::to_string(number) + ": repeat needs a count of steps");
        if (keys == "none" || keys == "repeat")
            step.keys = Drives::kNone;
        else if (keys == "left")
            step.keys = Drives::kLeft;
        else if (keys == "right")
            step.keys = Drives::kRight;
        else if (keys == "down")
            step.keys = Drives::kDown;
        else
            throw std::runtime_error("line " + std::to_string(number) + ": keys " + keys);
        std::string measure;
        words >> measure;
        // Only a starting value: each accepted measure overwrites it, and "finished" never uses
        // it.
        Drives::Quantity quantity{Drives::Measure::kBodyX};
        if (measure == "bodyX")
            quantity = Drives::kBodyX;
        else if (measure == "bodyY")
            quantity = Drives::kBodyY;
        else if (measure == "raceTime")
            quantity = Drives::kRaceTime;
        else if (measure == "checkPoints")
            quantity = Drives::kCheckPoints;
        else if (measure == "objectX" || measure == "objectY" || measure == "objectAngle" ||
                 measure == "bodyXFrom") {
            // A deque keeps earlier strings in place when it grows at the end, so the c_str
            // pointers held by earlier conditions stay valid while names lives. Run keeps names
            // alive until the drive has ended.
            names.emplace_back();
            words >> names.back();
            const char* name = names.back().c_str();
            quantity = measure == "objectX"       ? Drives::ObjectX(name)
                       : measure == "objectY"     ? Drives::ObjectY(name)
                       : measure == "objectAngle" ? Drives::ObjectAngle(name)
                                                  : Drives::BodyXFrom(name);
        } else if (measure != "finished")
            throw std::runtime_error("line " + std::to_string(number) + ": measure " + measure);
        // "finished" takes no comparison or value, so the next word is read as the frame limit.
        if (measure == "finished") {
            step.until = Drives::kFinished;
        } else {
            std::string compare;
            float value = 0.0f;
            // If the value is missing, the extraction fails and the stream stays failed, so the
            // frame limit read below throws "frame limit".
            words >> compare >> value;
            if (compare != ">=" && compare != "<=")
                throw std::runtime_error("line " + std::to_string(number) + ": compare " + compare);
            // The Quantity comparison operators build the stop condition that the runner tests
            // before each frame, rather than comparing at once.
            step.until = compare == ">=" ? quantity >= value : quantity <= value;
        }
        // Words after the frame limit are ignored.
        if (!(words >> step.frameLimit))
            throw std::runtime_error("line " + std::to_string(number) + ": frame limit");
        steps.push_back(step);
    }
    return steps;
}

// Writes a condition back as the C++ expression used in the drive table.
std::string TableCondition(const Drives::Condition& condition)
{
    std::ostringstream out;
    // Every compare other than kAtLeast is printed as <=.
    const char* compare = condition.compare == Drives::Compare::kAtLeast ? " >= " : " <= ";
    // std::to_string gives six decimals. For example, 1200 becomes "1200.000000", trimming the
    // zeros leaves "1200.", and the next line makes it "1200.0f"; 12.5 becomes "12.5f".
    std::string value = std::to_string(condition.value);
    value.erase(value.find_last_not_of('0') + 1);
    value += value.back() == '.' ? "0f" : "f";
    switch (condition.measure) {
    case Drives::Measure::kBodyX:
        // The parentheses build a std::string first, so the concatenation never starts from two
        // bare pointers.
        return "kBodyX" + (compare + value);
    case Drives::Measure::kBodyY:
        return "kBodyY" + (compare + value);
    case Drives::Measure::kRaceTime:
        return "kRaceTime" + (compare + value);
    case Drives::Measure::kCheckPoints:
        return "kCheckPoints" + (compare + value);
    case Drives::Measure::kObjectX:
        return std::string("ObjectX(\"") + condition.object + "\")" + compare + value;
    case Drives::Measure::kObjectY:
        return std::string("ObjectY(\"") + condition.object + "\")" + compare + value;
    case Drives::Measure::kObjectAngle:
        return std::string("ObjectAngle(\"") + condition.object + "\")" + compare + value;
    case Drives::Measure::kBodyXFrom:
        return std::string("BodyXFrom(\"") + condition.object + "\")" + compare + value;
    case Drives::Measure::kFinished:
        return "kFinished";
    }
    // Reached only for a measure value outside the named enumerators.
    return {};
}

// KeysName gives a lower-case word, so raising its first letter turns "right" into "kRight", the
// table's constant.
std::string TableKeys(Drives::Keys keys)
{
    std::string name = Drives::KeysName(keys);
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return "k" + name;
}

// A world-to-picture map with lines in colours.
class Picture
{
public:
    // scale_ is pixels per world unit, taken from the width, and the height follows at the same
    // scale with a minimum of 1. For example, a window 4800 units wide at 2400 px gives a scale of
    // 0.5, so 1000 units of height become 500 rows.
    Picture(double left, double bottom, double right, double top, int width)
        : left_(left)
        , top_(top)
        , scale_(width / (right - left))
        , width_(width)
        , height_(std::max(1, static_cast<int>((top - bottom) * scale_)))
        , rgba_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0)
    {
        // Every pixel starts as opaque black: the colour bytes are already 0 and only alpha is
        // set.
        for (std::size_t i = 3; i < rgba_.size(); i += 4)
            rgba_[i] = 255;
    }

    void Line(double x1, double y1, double x2, double y2, std::uint32_t colour)
    {
        // One dot per pixel of length, with at least one step, so a zero-length line still marks
        // its point. For example, a 10-unit line at scale 0.5 takes 5 steps and draws 6 dots.
        const double steps = std::max(1.0, std::hypot(x2 - x1, y2 - y1) * scale_);
        for (double s = 0; s <= steps; ++s)
            Dot(x1 + (x2 - x1) * s / steps, y1 + (y2 - y1) * s / steps, colour, 0);
    }

    void Dot(double x, double y, std::uint32_t colour, int radius)
    {
        const int px = static_cast<int>((x - left_) * scale_);
        // Rows count down from top_, so a larger world y lands higher in the picture.
        const int py = static_cast<int>((top_ - y) * scale_);
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int cx = px + dx;
                const int cy = py + dy;
                // Clips each pixel on its own, so a shape partly outside the window still draws
                // its inside part.
                if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_)
                    continue;
                std::uint8_t* pixel = &rgba_[(static_cast<std::size_t>(cy) * static_cast<std::size_t>(width_) +
                                              static_cast<std::size_t>(cx)) *
                                             4];
                // The colour is 0xRRGGBB, and the alpha byte is left opaque.
                pixel[0] = static_cast<std::uint8_t>(colour >> 16);
                pixel[1] = static_cast<std::uint8_t>(colour >> 8);
                pixel[2] = static_cast<std::uint8_t>(colour);
            }
        }
    }

    void Save(const std::string& path) const { RendererTest::WritePng(path, width_, height_, rgba_); }

private:
    double left_;
    double top_;
    double scale_;
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
};

// The actor shapes of the track's sprites where the drive left them, in
// grey; the triggers in colour.
void DrawObjects(Picture& picture, const LevelDef& level, const std::vector<Kelvane::GameObject*>& objects)
{
    // Row index in level.objects and index in the created objects are taken to match, so one index
    // reads both the level's placement and the live object.
    for (std::size_t index = 0; index < level.objects.size(); ++index) {
        const ObjectDef& row = level.objects[index];
        // Only sprites that have a collision type are drawn.
        if (KindOf(row.cls) != ObjectKind::Sprite || row.collision == CollisionType::None)
            continue;
        // Without a live object at that index, the level's own placement and angle are used.
        const Kelvane::GameObject* object = index < objects.size() ? objects[index] : nullptr;
        const double px = object ? object->GetPositionX() : row.x;
        const double py = object ? object->GetPositionY() : row.y;
        const double radians = (object ? object->GetRotationAngle() : row.rot) * M_PI / 180.0;
        // Maps an actor point to the world: it scales by the row's sx and sy, shifts by cx and cy,
        // rotates by the object's angle, and then moves to the object's position.
        const auto place = [&](ActorPoint p) {
            const double x = row.sx * p.x - row.cx;
            const double y = row.sy * p.y - row.cy;
            return std::pair{px + std::cos(radians) * x - std::sin(radians) * y,
                             py + std::sin(radians) * x + std::cos(radians) * y};
        };
        std::uint32_t colour = 0x808080;
        if (row.cls == ObjectClass::CheckPoint)
            colour = 0x00ff00;
        else if (row.cls == ObjectClass::EndPoint)
            colour = 0xff0000;
        else if (row.cls == ObjectClass::SpeedUp)
            colour = 0xffff00;
        else if (row.cls == ObjectClass::Elevator)
            colour = 0x4080ff;
        // Each collision actor whose image name equals the row's resource is drawn, so several
        // matching actors all appear.
        for (const CollisionActorDef& actor : kCollisionActors) {
            if (std::string(actor.image) != row.resource)
                continue;
            const ActorShape& shape = actor.shape;
            std::vector<ActorPoint> points;
            // The box repeats its first corner so that the outline closes.
            if (shape.kind == ActorShapeKind::Box)
                points = {{shape.box.left, shape.box.top}, {shape.box.right, shape.box.top},
                          {shape.box.right, shape.box.bottom}, {shape.box.left, shape.box.bottom},
                          {shape.box.left, shape.box.top}};
            else if (shape.kind == ActorShapeKind::Chain)
                points.assign(shape.chain.begin(), shape.chain.end());
            else if (shape.kind == ActorShapeKind::Circle)
                for (int a = 0; a <= 16; ++a)
                    points.push_back({shape.centre.x + shape.radius * static_cast<float>(std::cos(a * M_PI / 8)),
                                      shape.centre.y + shape.radius * static_cast<float>(std::sin(a * M_PI / 8))});
            // Joins consecutive points. A chain stays open unless its own points close it, and the
            // circle's 17th point (a = 16) is the same as its first.
            for (std::size_t i = 1; i < points.size(); ++i) {
                const auto [x1, y1] = place(points[i - 1]);
                const auto [x2, y2] = place(points[i]);
                picture.Line(x1, y1, x2, y2, colour);
            }
        }
    }
}

// A positive number that is the whole of text, part of the --frames entry.
double ReadPositive(std::string_view text, const std::string& entry)
{
    double value = 0.0;
    // from_chars reads the whole span. Trailing text, an error, infinity, NaN, zero and negatives
    // are all refused; !(value > 0) also catches NaN.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || !(value > 0.0))
        throw std::runtime_error("--frames: \"" + entry + "\" is neither milliseconds (\"40\") nor a fraction of a "
                                 "second (\"1/25\")");
    return value;
}

// The durations of "--frames=a,b,..." in milliseconds. A number with text
// after it is refused: "1/25" read as a plain number would be 1 ms.
std::vector<double> ReadFrameTimes(const std::string& option)
{
    std::vector<double> times;
    // Takes the text after the first '=' and splits it at commas. An empty entry such as "40,,40"
    // fails in ReadPositive.
    std::istringstream in(option.substr(option.find('=') + 1));
    for (std::string entry; std::getline(in, entry, ',');) {
        const std::size_t slash = entry.find('/');
        // "40" gives 40 ms, and "1/25" gives 1000 × 1 / 25 = 40 ms. A divisor of 0 is refused by
        // ReadPositive before dividing.
        times.push_back(slash == std::string::npos
                            ? ReadPositive(entry, entry)
                            : 1000.0 * ReadPositive(std::string_view(entry).substr(0, slash), entry) /
                                  ReadPositive(std::string_view(entry).substr(slash + 1), entry));
    }
    // "--frames=" with nothing after it gives no entry at all.
    if (times.empty())
        throw std::runtime_error("--frames takes one duration or more");
    return times;
}

int Run(int argc, char** argv)
{
    // Without --frames, every drawn frame lasts the game's own frame time.
    std::vector<double> frameTimes = {Drives::kGameFrameTime};
    // The option is looked for only as the first argument. Shifting argv leaves the positional
    // arguments at the same indexes either way.
    if (argc > 1 && std::string(argv[1]).starts_with("--frames=")) {
        frameTimes = ReadFrameTimes(argv[1]);
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::cerr << "usage: drivefinder [--frames=ms or 1/n,...] <track 1-10> <steps.txt> [picture.png] "
                     "[print every n frames] [left,bottom,right,top]\n";
        return 2;
    }
    // stoul throws on text that is not a number; main reports that and returns 2.
    const unsigned track = static_cast<unsigned>(std::stoul(argv[1]));
    if (track < 1 || track > 10)
        throw std::runtime_error("track 1 to 10");
    std::deque<std::string> names;
    // "gold" copies the track's built-in steps, so names stays empty.
    const bool gold = std::string_view(argv[2]) == "gold";
    const std::vector<Step> steps = gold ? std::vector<Step>(Drives::kDrives[track - 1].steps.begin(),
                                                             Drives::kDrives[track - 1].steps.end())
                                         : ReadSteps(argv[2], names);
    // Print every n frames, 30 by default. Zero, negatives and non-numbers (atoi gives 0) become
    // 1.
    const int every = argc > 4 ? std::max(1, std::atoi(argv[4])) : 30;
    std::printf("drawn frames of");
    for (std::size_t i = 0; i < frameTimes.size(); ++i)
        std::printf("%s %g ms", i > 0 ? "," : "", frameTimes[i]);
    std::printf(frameTimes.size() > 1 ? " in turn\n" : "\n");

    std::vector<Drives::Sample> course;
    Drives::DriveRunner runner(track, frameTimes);
    // Keeps every sample for the table and the picture. sample.frame restarts at 0 in each step,
    // so the first frame of every step is always printed.
    const Drives::Outcome outcome = runner.Run(steps, [&](const Drives::Sample& sample) {
        course.push_back(sample);
        if (sample.frame % every == 0)
            std::printf("step %zu frame %4d  t %7.0f  body (%8.1f, %8.1f) angle %7.1f  cp %d\n", sample.step + 1,
                        sample.frame, static_cast<double>(sample.raceTime), static_cast<double>(sample.x),
                        static_cast<double>(sample.y), static_cast<double>(sample.angle), sample.checkPoints);
    });
    if (outcome.failure.empty())
        std::printf("finished: T %d ms, %d frames, gold %s\n", outcome.finishTime, outcome.frames,
                    outcome.gold ? "yes" : "no");
    else
        std::printf("FAILED: %s (after %d frames)\n", outcome.failure.c_str(), outcome.frames);
    // Takes one more update after the drive and writes that frame at the window's 800×600 size.
    if (const char* shot = std::getenv("KEL_SCREENSHOT")) {
        constexpr int kWindowWidth = 800;
        constexpr int kWindowHeight = 600;
        RendererTest::WritePng(shot, kWindowWidth, kWindowHeight, runner.Fixture().Harness().StepAndReadFrame());
    }
    // Where the drive left the moving bodies.
    const LevelDef& level = *kLevels[track + 1];
    const std::vector<Kelvane::GameObject*>& objects = runner.Factory().GetCreatedObjects();
    // Lists only physical rows that have a live object, marking checkpoints already collected.
    for (std::size_t i = 0; i < level.objects.size() && i < objects.size(); ++i) {
        if (!level.objects[i].physical || !objects[i])
            continue;
        const auto* checkPoint = dynamic_cast<const CheckPointClass*>(objects[i]);
        std::printf("%s at (%.1f, %.1f) angle %.1f%s\n", level.objects[i].name,
                    static_cast<double>(objects[i]->GetPositionX()), static_cast<double>(objects[i]->GetPositionY()),
                    static_cast<double>(objects[i]->GetRotationAngle()),
                    checkPoint && checkPoint->IsCollected() ? " collected" : "");
    }
    // For gold, the course table replaces the steps table and the picture.
    if (gold) {
        // The body every quarter of a second of the race, in whole units.
        constexpr int kCourseFrames = 15;
        std::printf("\ninline constexpr CoursePoint kTrack%uCourse[] = {", track);
        int frame = 0;
        int column = 0;
        // Only samples after the race clock has started count, because frame++ runs only when
        // raceTime > 0. The 1st, 16th, 31st... such samples are printed, six to a row.
        for (const Drives::Sample& sample : course)
            if (sample.raceTime > 0.0f && frame++ % kCourseFrames == 0)
                std::printf("%s{%.0f, %.0f},", column++ % 6 == 0 ? "\n    " : " ", static_cast<double>(sample.x),
                            static_cast<double>(sample.y));
        std::printf("\n};\n");
        return outcome.failure.empty() ? 0 : 1;
    }
    std::printf("\ninline constexpr Step kTrack%uSteps[] = {\n", track);
    // Repeat steps print as Repeat(count, condition, limit), and plain steps print as {keys,
    // condition, limit}, the same form ReadSteps accepts.
    for (const Step& step : steps)
        if (step.repeat > 0)
            std::printf("    Repeat(%d, %s, %d),\n", step.repeat, TableCondition(step.until).c_str(), step.frameLimit);
        else
            std::printf("    {%s, %s, %d},\n", TableKeys(step.keys).c_str(), TableCondition(step.until).c_str(),
                        step.frameLimit);
    std::printf("};\n");

    // The picture is drawn only when a path is given.
    if (argc > 3) {
        const std::vector<GroundGen::GroundSegment> ground = GroundGen::GroundOf(level, GroundGen::ReadOverrides(KEL_GROUNDGEN_OVERRIDES, level.index));
        // The bounds start inverted so that the first point sets them, and each ground end or
        // course point widens them by 100 units of margin.
        double left = 1e9, bottom = 1e9, right = -1e9, top = -1e9;
        const auto grow = [&](double x, double y) {
            left = std::min(left, x - 100);
            right = std::max(right, x + 100);
            bottom = std::min(bottom, y - 100);
            top = std::max(top, y + 100);
        };
        for (const GroundGen::GroundSegment& piece : ground) {
            grow(piece.segment.a.x, piece.segment.a.y);
            grow(piece.segment.b.x, piece.segment.b.y);
        }
        for (const Drives::Sample& sample : course)
            grow(sample.x, sample.y);
        // Given bounds replace the computed ones outright. If fewer than four numbers parse, the
        // tool throws.
        if (argc > 5 && std::sscanf(argv[5], "%lf,%lf,%lf,%lf", &left, &bottom, &right, &top) != 4)
            throw std::runtime_error("window left,bottom,right,top");
        // Drawing order is objects, then white ground over them, then course dots on top, since
        // later pixels overwrite earlier ones.
        Picture picture(left, bottom, right, top, 2400);
        DrawObjects(picture, level, runner.Factory().GetCreatedObjects());
        for (const GroundGen::GroundSegment& piece : ground)
            picture.Line(piece.segment.a.x, piece.segment.a.y, piece.segment.b.x, piece.segment.b.y, 0xffffff);
        constexpr std::uint32_t kStepColours[] = {0x00ffff, 0xff00ff, 0xff8000};
        for (const Drives::Sample& sample : course)
            picture.Dot(sample.x, sample.y, kStepColours[sample.step % 3], sample.frame == 0 ? 4 : 1);
        picture.Save(argv[3]);
    }
    // Exit 0 only when the drive passed, 1 when it failed; usage and thrown errors give 2.
    return outcome.failure.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        // The headless set-up comes before any game is built in Run.
        KelTest::PrepareHeadlessGames();
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "drivefinder: " << error.what() << '\n';
        return 2;
    }
}
