#pragma once
// One line of text for every language of the localization table, with the letters that need
// care: accents and special letters, Hebrew and Arabic with numbers inside right-to-left text,
// Chinese, Japanese and Korean, and Thai with stacked marks.
#include <string>

namespace text_samples {

struct Sample {
  const char* language;  // the table's name, in table order
  const char* text;
};

inline const Sample kSamples[] = {
    {"English", "Find the hidden objects! 3 left"},
    {"French", "Trouve les objets cachés ! Où est l’éléphant ?"},
    {"Spanish", "¡Encuentra los objetos ocultos! ¿Dónde está el niño?"},
    {"German", "Finde die versteckten Gegenstände! Größe, Übung"},
    {"Italian", "Trova gli oggetti nascosti! Perché è così?"},
    {"Portuguese_Brazil", "Encontre os objetos escondidos! Você consegue?"},
    {"Portuguese", "Encontra os objetos escondidos! Não é fácil?"},
    {"Russian", "Найди спрятанные предметы! Ёжик в тумане"},
    {"Greek", "Βρες τα κρυμμένα αντικείμενα! Ψάξε παντού"},
    {"Turkish", "Gizli nesneleri bul! Işık, şeker, ağaç, İstanbul"},
    {"Danish", "Find de skjulte genstande! Æble, øre og ål"},
    {"Norwegian", "Finn de skjulte gjenstandene! Blåbær og ørret"},
    {"Swedish", "Hitta de gömda föremålen! Äpple på ön"},
    {"Dutch", "Vind de verborgen voorwerpen! Één, twee, drie"},
    {"Polish", "Znajdź ukryte przedmioty! Żółć, łódź, źrebię"},
    {"Finnish", "Etsi piilotetut esineet! Hyvää päivää"},
    {"Japanese", "隠れたものを見つけよう！ひらがなとカタカナ"},
    {"Simplified_Chinese", "找到隐藏的物品！还剩3个"},
    {"Traditional_Chinese", "找到隱藏的物品！還剩3個"},
    {"Korean", "숨겨진 물건을 찾아보세요! 3개 남았어요"},
    {"Czech", "Najdi skryté předměty! Příliš žluťoučký kůň"},
    {"Hungarian", "Keresd meg a rejtett tárgyakat! Árvíztűrő tükörfúrógép"},
    {"Romanian", "Găsește obiectele ascunse! Știință și țară"},
    {"Thai", "ค้นหาสิ่งของที่ซ่อนอยู่! เหลืออีก 3 ชิ้น"},
    {"Bulgarian", "Намери скритите предмети! Щъркел и юнак"},
    {"Hebrew", "מצא את החפצים המוסתרים! נשארו 3 מתוך 10"},
    {"Arabic", "ابحث عن الأشياء المخفية! بقي ٣ من 10"},
    {"Bosnian", "Pronađi skrivene predmete! Čačak, šuma, ćevapi, đak"},
};

inline const char* kLongThai =
    "ภาษาไทยเขียนติดกันโดยไม่มีการเว้นวรรคระหว่างคำ การตัดบรรทัดจึงต้องอาศัยพจนานุกรมเพื่อหาขอบเขตของคำแต่ละคำ";
inline const char* kLongGerman =
    "Die Donaudampfschifffahrtsgesellschaftskapitänsmütze liegt versteckt hinter dem großen Kleiderschrank im "
    "Schlafzimmer der Großmutter.";

}  // namespace text_samples
