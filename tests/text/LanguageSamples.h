#pragma once
// One line of text for every language of the localization table, with the letters that need
// care: accents and special letters, Hebrew and Arabic with numbers inside right-to-left text,
// Chinese, Japanese and Korean, and Thai with stacked marks.
#include <string>

namespace text_samples {

struct Sample {
  const char* language;  // the table's name
  const char* tag;       // BCP 47, what the label passes to the shaper
  const char* text;
};

inline const Sample kSamples[] = {
    {"English", "en", "Find the hidden objects! 3 left"},
    {"French", "fr", "Trouve les objets cachés ! Où est l’éléphant ?"},
    {"Spanish", "es", "¡Encuentra los objetos ocultos! ¿Dónde está el niño?"},
    {"German", "de", "Finde die versteckten Gegenstände! Größe, Übung"},
    {"Italian", "it", "Trova gli oggetti nascosti! Perché è così?"},
    {"Portuguese_Brazil", "pt-BR", "Encontre os objetos escondidos! Você consegue?"},
    {"Portuguese", "pt-PT", "Encontra os objetos escondidos! Não é fácil?"},
    {"Russian", "ru", "Найди спрятанные предметы! Ёжик в тумане"},
    {"Greek", "el", "Βρες τα κρυμμένα αντικείμενα! Ψάξε παντού"},
    {"Turkish", "tr", "Gizli nesneleri bul! Işık, şeker, ağaç, İstanbul"},
    {"Danish", "da", "Find de skjulte genstande! Æble, øre og ål"},
    {"Norwegian", "nb", "Finn de skjulte gjenstandene! Blåbær og ørret"},
    {"Swedish", "sv", "Hitta de gömda föremålen! Äpple på ön"},
    {"Dutch", "nl", "Vind de verborgen voorwerpen! Één, twee, drie"},
    {"Polish", "pl", "Znajdź ukryte przedmioty! Żółć, łódź, źrebię"},
    {"Finnish", "fi", "Etsi piilotetut esineet! Hyvää päivää"},
    {"Japanese", "ja", "隠れたものを見つけよう！ひらがなとカタカナ"},
    {"Simplified_Chinese", "zh-Hans", "找到隐藏的物品！还剩3个"},
    {"Traditional_Chinese", "zh-Hant", "找到隱藏的物品！還剩3個"},
    {"Korean", "ko", "숨겨진 물건을 찾아보세요! 3개 남았어요"},
    {"Czech", "cs", "Najdi skryté předměty! Příliš žluťoučký kůň"},
    {"Hungarian", "hu", "Keresd meg a rejtett tárgyakat! Árvíztűrő tükörfúrógép"},
    {"Romanian", "ro", "Găsește obiectele ascunse! Știință și țară"},
    {"Thai", "th", "ค้นหาสิ่งของที่ซ่อนอยู่! เหลืออีก 3 ชิ้น"},
    {"Bulgarian", "bg", "Намери скритите предмети! Щъркел и юнак"},
    {"Hebrew", "he", "מצא את החפצים המוסתרים! נשארו 3 מתוך 10"},
    {"Arabic", "ar", "ابحث عن الأشياء المخفية! بقي ٣ من 10"},
    {"Bosnian", "bs", "Pronađi skrivene predmete! Čačak, šuma, ćevapi, đak"},
};

inline const char* kLongThai =
    "ภาษาไทยเขียนติดกันโดยไม่มีการเว้นวรรคระหว่างคำ การตัดบรรทัดจึงต้องอาศัยพจนานุกรมเพื่อหาขอบเขตของคำแต่ละคำ";
inline const char* kLongGerman =
    "Die Donaudampfschifffahrtsgesellschaftskapitänsmütze liegt versteckt hinter dem großen Kleiderschrank im "
    "Schlafzimmer der Großmutter.";

}  // namespace text_samples
