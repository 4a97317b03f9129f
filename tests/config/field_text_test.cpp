// Texts against erased fields. 0xFF is both the erased byte and the letter "я" in the
// device's code page: a field is erased only when a read brings it whole, width-many 0xFF;
// a text "я" arrives as the single byte 0xFF (its 0x00 ends it) and must stay a letter.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config/configuration.h"
#include "config/sections/device_code.h"
#include "config/sections/field_text.h"
#include "files/config_file.h"
#include "support/scripted_ui.h"

using namespace karvelon;
using karvelon::test::ScriptedUi;

TEST(FieldText, OnlyAWholeFieldOfErasedBytesIsErased) {
    EXPECT_TRUE(isErasedField(Bytes(20, '\xFF'), 20));
    EXPECT_TRUE(isErasedField(Bytes(21, '\xFF'), 20));  // a file may bring more than the field
    EXPECT_FALSE(isErasedField("\xFF", 20));
    EXPECT_FALSE(isErasedField(Bytes(19, '\xFF'), 20));
    EXPECT_FALSE(isErasedField(Bytes(19, '\xFF') + '\0', 20));
    EXPECT_FALSE(isErasedField("", 20));

    EXPECT_EQ(textFromField(Bytes(20, '\xFF'), 20), "");
    EXPECT_EQ(textFromField("\xFF", 20), "я");
    EXPECT_EQ(textFromField("\xFF\xFF\xFF", 20), "яяя");
    EXPECT_EQ(textFromField(std::string("\xFF\0\xFF", 3), 20), "я");
    EXPECT_EQ(textFromField(Bytes(19, '\xFF'), 20), "яяяяяяяяяяяяяяяяяяя");
}

TEST(FieldText, ADeviceCodeIsEmptyOnlyWhenItsWholeFieldIsErased) {
    EXPECT_EQ(codeDigitsFromField(Bytes(8, '\xFF'), 8), "");
    EXPECT_EQ(codeDigitsFromField(std::string("\0", 1) + Bytes(7, '\xFF'), 8), "");  // an empty code as written
    EXPECT_EQ(codeDigitsFromField(std::string("\xFF\0", 2), 8), "FF");  // a file's short code with its terminator
    EXPECT_EQ(codeDigitsFromField(Bytes(7, '\xFF') + '\x01', 8), "FFFFFFFFFFFFFF01");
}

namespace {

struct Session {
    ExchangeMode mode = mode::Idle;
    ScriptedUi ui;
    Configuration config{mode, ui, {}, std::nullopt};
    EditorModel& m = config.model();
};

// What a write needs besides the field under test: the PIN and the service page's fields.
void makeWritable(EditorModel& m) {
    m.general.pin.set("1234");
    m.service.ussd.set("*100#");
    m.service.apn.set("internet");
    m.service.mmsc.set("http://mms");
    m.service.proxy.set("10.0.0.1:8080");
}

// A text field of the image: how the editor sets and shows it, where it lies, and what the
// editor shows for it when the device never wrote it.
struct TextField {
    const char* what;
    std::function<void(EditorModel&, const std::string&)> set;
    std::function<std::string(EditorModel&)> get;
    std::string text;
    std::uint16_t address;
    std::size_t width;
    std::string whenErased;
};

const TextField kFields[] = {
    {"phone 1", [](EditorModel& m, const std::string& t) { m.general.phones[0].set(t); },
     [](EditorModel& m) { return m.general.phones[0].value(); }, "+7я9161234567", 0x1000, 16, "+7"},
    {"e-mail", [](EditorModel& m, const std::string& t) { m.general.email.set(t); },
     [](EditorModel& m) { return m.general.email.value(); }, "я", 0x1102, 30, ""},
    {"APN", [](EditorModel& m, const std::string& t) { m.service.apn.set(t); },
     [](EditorModel& m) { return m.service.apn.value(); }, "я", 0x1130, 32, ""},
    {"balance key word", [](EditorModel& m, const std::string& t) { m.service.keyWord.set(t); },
     [](EditorModel& m) { return m.service.keyWord.value(); }, "я", 0x11A0, 16, ""},
    {"wired input 1 SMS text",
     [](EditorModel& m, const std::string& t) {
         m.wiredInput(1).activate.set(true);
         m.wiredInput(1).smsText.set(t);
     },
     [](EditorModel& m) { return m.wiredInput(1).smsText.value(); }, "я", 0x1201, 20, ""},
    {"thermo sensor 1 name",
     [](EditorModel& m, const std::string& t) {
         m.thermoSensor(1).on.set(true);
         m.thermoSensor(1).name.set(t);
     },
     [](EditorModel& m) { return m.thermoSensor(1).name.value(); }, "я", 0x13B3, 20, ""},
    {"TM key 1 name",
     [](EditorModel& m, const std::string& t) {
         m.tmKeys.key(1).name.set(t);
         m.tmKeys.key(1).code.set("01A2B3C4D5E6F708");
     },
     [](EditorModel& m) { return m.tmKeys.key(1).name.value(); }, "я", 0x14C8, 10, ""},
    {"wireless input 1 SMS text",
     [](EditorModel& m, const std::string& t) {
         m.wireless.record(1).active = true;
         m.wireless.record(1).smsText = t;
     },
     [](EditorModel& m) { return m.wireless.record(1).smsText; }, "я", 0x1570, 20, ""},
};

// The image a write of `field` holding its text sends.
ConfigurationImage writtenImage(const TextField& field) {
    Session s;
    makeWritable(s.m);
    field.set(s.m, field.text);
    EXPECT_TRUE(s.config.runPass(mode::Writing)) << field.what << "\n" << s.ui.transcript();
    return s.config.AssembleWriteImage();
}

std::string readBack(const TextField& field, const ConfigurationImage& image) {
    Session s;
    s.config.applyRead(image);
    return field.get(s.m);
}

}  // namespace

TEST(FieldText, ATextOfTheLetterWrittenAsTheErasedByteSurvivesAWriteAndARead) {
    for (const TextField& field : kFields) {
        const ConfigurationImage image = writtenImage(field);
        const Bytes written(reinterpret_cast<const char*>(&image[field.address - kImageBase]), field.width);
        EXPECT_NE(written.find('\xFF'), Bytes::npos) << field.what;  // the letter, as the device keeps it
        EXPECT_EQ(readBack(field, image), field.text) << field.what;
    }
}

TEST(FieldText, AFieldTheDeviceNeverWroteReadsAsEmpty) {
    for (const TextField& field : kFields) {
        ConfigurationImage image = writtenImage(field);
        for (std::size_t i = 0; i < field.width; ++i) image[field.address - kImageBase + i] = 0xFF;
        EXPECT_EQ(readBack(field, image), field.whenErased) << field.what;
    }
}

TEST(FieldText, AZoneNameOfTheLetterComesBackFromAFile) {
    Session s;
    ASSERT_TRUE(loadConfigurationText(s.config, "+903;@WRBF 0X0000 0XFF\r\n+903;@WRBF 0X0000 0X00\r\n"))
        << s.ui.transcript();
    EXPECT_EQ(s.m.wireless.zone(0).name.value(), "я");
}
