// A form with every kind of field for the field tests, jobs opened on it in each text code, and
// access to the values the job keeps.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/fileio.h"
#include "form_builder.h"
#include "report/fieldvalues.h"
#include "report/internal_calls.h"
#include "rptc.h"
#include "text/textcodes.h"

class FieldFixture : public ::testing::Test {
protected:
    // Shift-JIS texts.
    const std::string kKanji = "\x88\x9f";                 // one full-width character
    const std::string kKanjiName = "\x8a\xbf\x8e\x9a";     // a field name of two full-width characters

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("rpt_fields_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        form_ = path("fields.tfm");
        ASSERT_TRUE(rpt::writeFileAtomically(form_, buildForm()));
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // The grid of three columns with every word the queries read.
    static std::string gridDefinition() {
        std::string d = "T1\t3\t4";
        for (const char* picture : {"&&&&", "###,###", "YYYY/MM/DD"}) d += std::string("\t") + picture + "\t600\t0\t0\t0";
        d += "\t1\t1\t1\tSELECT G\t0\t0";
        for (const char* name : {"Name1", "Name2", "Name3"}) {
            d += std::string("\t") + name;
            for (int i = 0; i < 9; ++i) d += "\t0";
        }
        return d;
    }

    std::vector<std::uint8_t> buildForm() {
        using namespace rpt::model;
        FormBuilder b;
        b.addFont("Arial");
        PageData& page = b.addPage("p1");
        setFixedText(page.block.info.queryText, "FORM TEXT");
        page.block.info.labelLayout = 1;
        page.block.info.labelColumns = 3;
        page.block.info.labelRows = 7;
        page.block.info.labelWidth = 3000;
        page.block.info.labelHeight = 1500;
        page.block.info.labelColumnGap = 20;
        page.block.info.labelRowGap = 30;
        auto field = [&](const std::string& info) { return b.dataField(1440, 2880, 1440, 720, info, 1); };
        field("AM\t@@@@\t\t\t0");
        field("AS\t&&&&");
        field("MIX\t@@&");
        field("NUM\t#,##0");
        field("N3\t###");
        field("N30\t##0");
        field("DATE\tYYYY/MM/DD");
        field("SHORTDATE\tYY/MM/DD");
        field("NOIN\t!");
        const ObjectRef chk = field("CHK\t&");
        b.page().record<Text2Record>(kKindData2, chk.index)->wordWrap = 11;
        field("AB\t&&&&");
        field(kKanjiName + "\t&&&&&&");
        twiceFirst_ = field("TWICE\t&").index;
        twiceSecond_ = field("TWICE\t&").index;
        field("LONG\t" + std::string(40, '&'));
        field("TINYDATE\tY/M/D H:N:S");
        field("PRICE\t#,##0\t\tSELECT\t0");
        field("WRAPPED\t#,##\r\n0");
        b.page().record<Text2Record>(kKindData2, b.page().count(kKindData2) - 1)->lineFeed = 2;

        DataRecord old{};
        old.head.valid = 1;
        const char oldText[] = "OLD\t&&";
        old.textLength = sizeof oldText - 1;
        std::memcpy(old.text, oldText, sizeof oldText - 1);
        oldIndex_ = b.rawRecord(kKindData, &old).index;

        gridIndex_ = b.grid(1440, 5760, 2880, 1440, gridDefinition(), 2).index;
        dateGridIndex_ = b.grid(0, 0, 100, 100, "TD\t1\t2\tYYYY/MM/DD", 3).index;
        imageIndex_ = b.big(100, 200, 300, 400, kBigImage, "IMG\t0\t0\tfixed.png", 4, false).index;
        b.big(0, 0, 10, 10, kBigImage, "FIXEDIMG\t0\t0\tfixed.png", 5, true);
        eanIndex_ = b.big(0, 0, 10, 10, kBigBarcode, barcodeDefinition("EAN", 1, "4901234567894"), 6, false).index;
        b.big(0, 0, 10, 10, kBigBarcode, barcodeDefinition("FIXEDEAN", 1, "4901234567894"), 7, true);
        b.big(0, 0, 10, 10, kBigBarcode, barcodeDefinition("QR", 11, "QRDATA"), 8, false);
        b.big(0, 0, 10, 10, kBigBarcode, barcodeDefinition("PDF", 13, "PDFDATA"), 9, false);
        b.big(0, 0, 10, 10, kBigChart, chartDefinition(), 10, false);
        return b.bytes();
    }

    // Words 0 name, 1 type, 6 and 8 the data of the two-dimensional layouts, 13 the check switch,
    // 14 the data of the linear layout.
    static std::string barcodeDefinition(const std::string& name, int type, const std::string& data) {
        std::string words[15];
        for (auto& w : words) w = "0";
        words[0] = name;
        words[1] = std::to_string(type);
        if (type == 11 || type == 12 || type == 14) words[6] = data;
        else if (type == 13) words[8] = data;
        else words[14] = data;
        std::string d = words[0];
        for (int i = 1; i < 15; ++i) d += "\t" + words[i];
        return d;
    }

    // A bar chart without the designer's version-7 block: b = 13, one series (7 words), then the
    // item count 2 and two items (2 words each); the data word follows at 13 + 7 + 4 + 2 = 26.
    static std::string chartDefinition() {
        std::string d = "CHART\t2";
        for (int i = 2; i < 13; ++i) d += "\t0";
        d += "\t1\tS1\t1\t2\t3\t0\t0\t0\t2\tI1\t1\tI2\t2\t10,20";
        return d;
    }

    // A job on the form in text code `code` with its document open.
    int openJob(int code) {
        const int job = tbCreate(9, code, nullptr, nullptr);
        EXPECT_GT(job, 0);
        EXPECT_EQ(tbSetForm(job, inCode(code, form_).c_str(), 1, nullptr, 100, 0, 0), 0);
        EXPECT_EQ(tbStartDoc(job, "fields"), 0);
        return job;
    }
    void closeJob(int job) {
        tbAbortDoc(job);
        EXPECT_EQ(tbClose(job), 0);
    }

    static std::string inCode(int code, const std::string& sjis) {
        if (code == 1) return rpt::text::stoe(sjis);
        if (code == 2) return rpt::text::shiftJisToUtf8(sjis);
        return sjis;
    }

    rpt::report::RuntimeJob& jobOf(int handle) { return *rpt::report::findJob(handle); }
    std::int32_t indexOf(int handle, const std::string& sjisName) {
        return rpt::report::findFieldByName(jobOf(handle), rpt::model::kKindData2, sjisName);
    }
    rpt::report::DataFieldValue valueAt(int handle, std::int32_t index) {
        return rpt::report::readDataFieldValue(jobOf(handle), rpt::model::kKindData2, index);
    }
    rpt::report::DataFieldValue valueOf(int handle, const std::string& sjisName) {
        return valueAt(handle, indexOf(handle, sjisName));
    }
    // The stored Shift-JIS value ("" without one: readers treat both alike), "(utf16)" for a
    // UTF-16 one.
    std::string storedSjis(int handle, const std::string& sjisName) {
        const auto v = valueOf(handle, sjisName);
        if (!v.present) return "";
        return v.isUtf16 ? "(utf16)" : v.sjis;
    }
    // Puts a value straight into the field's record, past every picture.
    void storeRaw(int handle, const std::string& sjisName, const std::string& value) {
        auto& rec = jobOf(handle).slot().fields.data2[static_cast<std::size_t>(indexOf(handle, sjisName))];
        rec.length = static_cast<std::int16_t>(value.size());
        std::memset(rec.chunk, 0, sizeof rec.chunk);
        std::memcpy(rec.chunk, value.data(), std::min(value.size(), sizeof rec.chunk));
    }

    std::filesystem::path dir_;
    std::string form_;
    std::int32_t twiceFirst_ = 0, twiceSecond_ = 0, oldIndex_ = 0;
    std::int32_t gridIndex_ = 0, dateGridIndex_ = 0, imageIndex_ = 0, eanIndex_ = 0;
};
