// Mapping lines in the SDL game-controller format for the controller layer: lines that let raw button
// numbers through unchanged (so a stored table can translate them) and base lines to go back to.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class PadMap {
  public:
    // Logical button i of the standard layout is OUTPUTS[i].
    // clang-format off
    static constexpr std::array<std::string_view, 21> OUTPUTS{
        "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
        "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2", "paddle3",
        "paddle4", "touchpad"};
    // clang-format on

    static constexpr std::string_view DEFAULT_ANDROID =
        "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,a:b0,b:b1,x:b2,y:b3,back:b4,"
        "guide:b5,start:b6,leftstick:b7,rightstick:b8,leftshoulder:b9,rightshoulder:b10,dpup:h0.1,"
        "dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14";

    struct Known {
        std::string_view guid;
        std::string_view bindings;
    };
    static constexpr std::array<Known, 2> KNOWN{{
        {"576972656c65737320436f6e74726f6c",
         "a:b0,b:b1,back:b15,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,guide:b5,leftshoulder:b9,leftstick:"
         "b7,"
         "lefttrigger:a4,leftx:a0,lefty:a1,rightshoulder:b10,rightstick:b8,righttrigger:a5,rightx:a2,righty:"
         "a3,"
         "start:b6,x:b2,y:b3"},
        {"536f6e7920496e746572616374697665",
         "a:b0,b:b1,back:b15,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,guide:b5,leftshoulder:b9,leftstick:"
         "b7,"
         "lefttrigger:a4,leftx:a0,lefty:a1,misc1:b8,rightshoulder:b10,rightstick:b8,righttrigger:a5,rightx:"
         "a2,"
         "righty:a3,start:b6,x:b2,y:b3"},
    }};

    // Raw buttons of the older PlayStation layout that act as A, B, X and Y.
    struct LegacyEntry {
        std::string_view key;
        int raw;
    };
    static constexpr std::array<LegacyEntry, 4> PS_LEGACY{{{"a", 1}, {"b", 17}, {"x", 0}, {"y", 2}}};

    static bool is_playstation(std::string_view name);

    // The KNOWN bindings of the GUID, else DEFAULT_ANDROID.
    static std::string base_bindings(std::string_view guid);

    // Output i bound to raw button i, then the axes and hats of the base bindings. The base bindings may be
    // given (e.g. the platform's own mapping of a desktop controller); empty means base_bindings(guid).
    static std::string identity_line(std::string_view guid, std::string_view name,
                                     std::string_view base = {});
    static std::string base_line(std::string_view guid, std::string_view name, std::string_view base = {});

    // A name as it may stand in a line: commas become spaces, trimmed, "Controller" when empty.
    static std::string line_name(std::string_view name);

    // The bindings part of a full mapping line ("guid,name,bindings..."); empty when it has none.
    static std::string bindings_of_line(std::string_view line);

    static std::vector<std::string> split_bindings(std::string_view bindings);
};

}  // namespace pf
