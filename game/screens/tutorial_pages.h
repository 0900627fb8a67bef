// The six pages of the tutorial, in order: title, body text and the id of the drawn picture. The Dutch
// texts are their own translation keys.
#pragma once

#include <array>

namespace pf {

struct TutorialPage {
    const char* title;
    const char* body;
    const char* picture;  // "goal", "touch", "pad", "power", "hazard", "modes"
};

inline constexpr std::array<TutorialPage, 6> TUTORIAL_STEPS{{
    {"DUW ZE PLOFRAND!",
     "Iedereen rijdt op een tafelblad. Ram je tegenstanders over de rand! De laatste auto op tafel wint de "
     "ronde.",
     "goal"},
    {"BESTUREN MET TOUCH",
     "Schuif aan de linkerkant van het scherm om te sturen. Rechts zitten de knoppen GAS, ACHTERUIT en "
     "TURBO. "
     "Je duim mag van GAS naar ACHTERUIT glijden zonder los te laten.",
     "touch"},
    {"BESTUREN MET CONTROLLER",
     "De linker stick stuurt, R2 geeft gas, L2 rijdt achteruit en R1 geeft turbo. Met kruisje ga je verder, "
     "met rondje terug, en Options pauzeert het spel.",
     "pad"},
    {"POWER-UPS",
     "Rijd door een zwevende bel en je krijgt een power-up: volle turbo, magneet, ijsblokje, zeepbelschild, "
     "honing, ventilator, veer of superbanden.",
     "power"},
    {"PAS OP VOOR DE TAFEL",
     "Elke tafel heeft zijn eigen gevaren: wind, wespen, rollende noten, ballonnen, slagroom en de gaten van "
     "de "
     "pooltafel.",
     "hazard"},
    {"SPELMODI",
     "Speel snel tegen de computer, met vrienden (ieder voor zich, 2 tegen 2, 1 tegen 1 en meer), in een "
     "toernooi of in de uitdagingen.",
     "modes"},
}};

}  // namespace pf
