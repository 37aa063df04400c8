/*
 * Supplies the expected German wording that the content checks compare exercise text against, as
 * read-only UTF-8 data. The checks hold a built-in item's infinitive against kItemInfinitives by
 * item number, then search the verb parts by infinitive; the short tables are matched row by row,
 * and the given items by the number they carry. The caller respells the verb parts to suit the
 * text, while the short tables and given items are compared as they stand. The tables overlap, so
 * a changed infinitive or verb form has to be changed in each table that holds it, or no built-in
 * text can satisfy them all.
 */
#include "checks/content_reference.h"

// clang-format off
const std::array<std::string_view, kItemCount + 1> kItemInfinitives = {
    "",
    "werfen",     "nähen",      "lesen",      "sprechen",   "finden",     "geben",      // 1-6
    "fliegen",    "schreiben",  "fangen",     "streicheln", "zumachen",   "schließen",  // 7-12
    "fangen",     "streicheln", "zumachen",   "ausmachen",  "fahren",     "kochen",     // 13-18
    "angreifen",  "schreiben",  "malen",      "stricken",   "spielen",    "finden",     // 19-24
    "essen",      "sprechen",   "fahren",     "öffnen",     "finden",     "schreiben",  // 25-30
    "fangen",     "schließen",  "spielen",    "singen",     "lernen",     "anbieten",   // 31-36
    "nachstellen","kochen",     "sparen",     "spielen",    "essen",      "werfen",     // 37-42
    "fangen",     "spielen",    "öffnen",     "schließen",  "ansprechen", "tanzen",     // 43-48
    "vorspielen", "lesen",      "nehmen",     "schreiben",  "schreiben",  "finden",     // 49-54
    "schaffen",   "ausmachen",  "kochen",     "geben",      "lesen",      "ertappen",   // 55-60
    "füttern",    "machen",     "essen",      "pflegen",    "lesen",      "schreiben",  // 61-66
    "putzen",     "putzen",     "zumachen",   "kaufen",     "anschauen",  "kauen",      // 67-72
    "segeln",     "machen",     "werfen",     "trinken",    "besuchen",   "bestehen",   // 73-78
    "bewundern",  "sehen",      "aufheben",   "üben",       "erfüllen",   "machen",     // 79-84
    "zerstören",  "zerstören",  "vergessen",  "erfinden",   "empfinden",  "lieben",     // 85-90
    "vermissen",  "verbinden",  "aufräumen",  "planen",     "schaffen",   "abholen",    // 91-96
};
// clang-format on

namespace {

// Older orthography throughout: "ißt", "schloß", "vergaß", "vermißt".
constexpr VerbParts kVerbParts[] = {
    {"werfen", "wirft", "warf", "geworfen"},
    {"nähen", "näht", "nähte", "genäht"},
    {"lesen", "liest", "las", "gelesen"},
    {"sprechen", "spricht", "sprach", "gesprochen"},
    {"finden", "findet", "fand", "gefunden"},
    {"geben", "gibt", "gab", "gegeben"},
    {"fliegen", "fliegt", "flog", "geflogen"},
    {"schreiben", "schreibt", "schrieb", "geschrieben"},
    {"fangen", "fängt", "fing", "gefangen"},
    {"streicheln", "streichelt", "streichelte", "gestreichelt"},
    {"zumachen", "macht zu", "machte zu", "zugemacht"},
    {"schließen", "schließt", "schloß", "geschlossen"},
    {"ausmachen", "macht aus", "machte aus", "ausgemacht"},
    {"fahren", "fährt", "fuhr", "gefahren"},
    {"kochen", "kocht", "kochte", "gekocht"},
    {"angreifen", "greift an", "griff an", "angegriffen"},
    {"malen", "malt", "malte", "gemalt"},
    {"stricken", "strickt", "strickte", "gestrickt"},
    {"spielen", "spielt", "spielte", "gespielt"},
    {"essen", "ißt", "aß", "gegessen"},
    {"öffnen", "öffnet", "öffnete", "geöffnet"},
    {"singen", "singt", "sang", "gesungen"},
    {"lernen", "lernt", "lernte", "gelernt"},
    {"anbieten", "bietet an", "bot an", "angeboten"},
    {"nachstellen", "stellt nach", "stellte nach", "nachgestellt"},
    {"sparen", "spart", "sparte", "gespart"},
    {"ansprechen", "spricht an", "sprach an", "angesprochen"},
    {"tanzen", "tanzt", "tanzte", "getanzt"},
    {"vorspielen", "spielt vor", "spielte vor", "vorgespielt"},
    {"nehmen", "nimmt", "nahm", "genommen"},
    {"schaffen", "schafft", "schaffte", "geschafft"},
    {"schaffen", "schafft", "schuf", "geschaffen"},
    {"ertappen", "ertappt", "ertappte", "ertappt"},
    {"füttern", "füttert", "fütterte", "gefüttert"},
    {"machen", "macht", "machte", "gemacht"},
    {"pflegen", "pflegt", "pflegte", "gepflegt"},
    {"putzen", "putzt", "putzte", "geputzt"},
    {"kaufen", "kauft", "kaufte", "gekauft"},
    {"anschauen", "schaut an", "schaute an", "angeschaut"},
    {"kauen", "kaut", "kaute", "gekaut"},
    {"segeln", "segelt", "segelte", "gesegelt"},
    {"trinken", "trinkt", "trank", "getrunken"},
    {"besuchen", "besucht", "besuchte", "besucht"},
    {"bestehen", "besteht", "bestand", "bestanden"},
    {"bewundern", "bewundert", "bewunderte", "bewundert"},
    {"sehen", "sieht", "sah", "gesehen"},
    {"aufheben", "hebt auf", "hob auf", "aufgehoben"},
    {"üben", "übt", "übte", "geübt"},
    {"erfüllen", "erfüllt", "erfüllte", "erfüllt"},
    {"zerstören", "zerstört", "zerstörte", "zerstört"},
    {"vergessen", "vergißt", "vergaß", "vergessen"},
    {"erfinden", "erfindet", "erfand", "erfunden"},
    {"empfinden", "empfindet", "empfand", "empfunden"},
    {"lieben", "liebt", "liebte", "geliebt"},
    {"vermissen", "vermißt", "vermißte", "vermißt"},
    {"verbinden", "verbindet", "verband", "verbunden"},
    {"aufräumen", "räumt auf", "räumte auf", "aufgeräumt"},
    {"planen", "plant", "plante", "geplant"},
    {"abholen", "holt ab", "holte ab", "abgeholt"},
};

// The content's tense names are the program's own short names of the tenses.
SourceLine short_tense_names() {
    // Gives one field per entry of kTenseInfo, in its order. check_short_tables compares by
    // position, so reordering or adding a tense there also changes what the second content line
    // must say. The fields are views, so the characters of the short names have to outlive the
    // static table that keeps them.
    SourceLine names;
    for (const TenseInfo& tense : kTenseInfo) names.push_back(tense.short_name);
    return names;
}

}  // namespace

// Hands out a view of the constant array, without a copy. check_principal_parts accepts the first
// row that matches in full and otherwise lists the rows of that infinitive in table order:
// "schaffen, schafft, schuf, geschafft" fits neither row of "schaffen", so the message offers
// both. For a built-in item an infinitive with no row here is a fault, so a verb new to
// kItemInfinitives needs a row too.
std::span<const VerbParts> known_verb_parts() {
    return kVerbParts;
}

// The tables of vectors are built on the first call, so that a run of the drill, which never
// checks content, does not build them at its start.
const std::array<SourceLine, 11>& short_table_lines() {
    // Row order matters: check_short_tables pairs row k with content line k, and the checks fetch
    // the werden forms as row 2. In the verb rows column p - 1 holds person p, so in row 2 person
    // 3 is "wird" and person 7, the polite "Sie", is "werden". The outer braces are the std::array
    // and the inner ones the plain array inside it; with one pair the first row would be taken for
    // that whole array.
    static const std::array<SourceLine, 11> tables = {{
        {"Gut!", "Wunderbar!", "Super!", "Fabelhaft!", "Spitze!", "Weiter so!", "Toll!"},
        short_tense_names(),
        {"werde", "wirst", "wird", "werden", "werdet", "werden", "werden"},
        {"wurde", "wurdest", "wurde", "wurden", "wurdet", "wurden", "wurden"},
        {"bin", "bist", "ist", "sind", "seid", "sind", "sind"},
        {"war", "warst", "war", "waren", "wart", "waren", "waren"},
        {"habe", "hast", "hat", "haben", "habt", "haben", "haben"},
        {"hatte", "hattest", "hatte", "hatten", "hattet", "hatten", "hatten"},
        {"soll", "sollst", "soll", "sollen", "sollt", "sollen", "sollen"},
        {"kann", "kannst", "kann", "können", "könnt", "können", "können"},
        {"muß", "mußt", "muß", "müssen", "müßt", "müssen", "müssen"},
    }};
    return tables;
}

// Rows are found by their item number, not their position, so they may stand in any order and skip
// items. check_given compares the raw UTF-8 fields, so a single changed spelling, "schloss" for
// "schloß", is a fault.
std::span<const GivenItem> given_items() {
    // The lines of a row run: principal parts, glossary, codes, active, passive. The glossary's
    // first field counts its pairs, so "2" needs four more fields. A code has one digit per word:
    // 1 the doer, 2 the verb, 3 the object or passive subject, 0 the rest. In item 96 "Holt man
    // mich vom Bahnhof ab?" gives 213002, the particle "ab" sharing the verb's 2; the persons 3
    // and 1 stand for "man" and "ich".
    static const GivenItem items[] = {
        {1,
         {{{"werfen", "wirft", "warf", "geworfen"},
           {"2", "werfen", "to throw", "der Ball", "ball"},
           {"1233", "3322", "3", "3"},
           {"Man wirft den Ball."},
           {"Der Ball wird geworfen."}}}},
        {23,
         {{{"spielen", "spielt", "spielte", "gespielt"},
           {"3", "spielen", "to play", "der Musiker", "musician", "die Gitarre", "guitar"},
           {"1123", "321112", "6", "6"},
           {"Die Musiker spielen Gitarren."},
           {"Gitarren werden von den Musikern gespielt."}}}},
        {28,
         {{{"öffnen", "öffnet", "öffnete", "geöffnet"},
           {"3", "öffnen", "to open", "wann", "when", "der Laden", "store"},
           {"02133", "02332", "3", "3"},
           {"Wann öffnet man den Laden?"},
           {"Wann wird der Laden geöffnet?"}}}},
        {32,
         {{{"schließen", "schließt", "schloß", "geschlossen"},
           {"2", "schließen", "to close", "die Tür", "door"},
           {"1233", "332112", "7", "3"},
           {"Sie schließen die Tür."},
           {"Die Tür wird von Ihnen geschlossen."}}}},
        // Mended: "das Klavier üben" is not German; one practises a piece (same words and codes).
        {82,
         {{{"üben", "übt", "übte", "geübt"},
           {"3", "üben", "to practise", "das Klavierstück", "piano piece", "jeden Tag",
            "every day"},
           {"123300", "33200112", "2", "3"},
           {"Du übst das Klavierstück jeden Tag."},
           {"Das Klavierstück wird jeden Tag von dir geübt."}}}},
        {96,
         {{{"abholen", "holt ab", "holte ab", "abgeholt"},
           {"2", "abholen", "to pick up", "der Bahnhof", "train station"},
           {"213002", "23002", "3", "1"},
           {"Holt man mich vom Bahnhof ab?"},
           {"Werde ich vom Bahnhof abgeholt?"}}}},
    };
    return items;
}
