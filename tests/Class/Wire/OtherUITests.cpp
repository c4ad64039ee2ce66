/*
 * Checks the OtherUI push-report request, which copies the Act value into PARAM as it came and,
 * unlike the other builders here, adds no sid.
 */
#include "Wire/OtherUI.h"

#include "SessionStoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class OtherUITest : public SessionStoreFixture {};

TEST_F(OtherUITest, APushReportCarriesThePayloadsValueAsItCameAndNoSession)
{
    struct Row {
        kit::Value act;
        const char* body;
    };
    // A string or a number stays as given, an explicit null is written as null, and an empty
    // kit::Value leaves Act out entirely.
    const std::vector<Row> rows = {
        {"task", R"(PARAM={"Act":"task","Num":1,"Operate":"click"})"},
        {7, R"(PARAM={"Act":7,"Num":1,"Operate":"click"})"},
        {kit::Value::null(), R"(PARAM={"Act":null,"Num":1,"Operate":"click"})"},
        {kit::Value(), R"(PARAM={"Num":1,"Operate":"click"})"},
    };
    for (const Row& row : rows) {
        const ServiceRequest request = OtherUI::baiduPush(row.act);
        EXPECT_EQ(request.module(), "OtherUI");
        EXPECT_EQ(request.method(), "BaiduPush");
        EXPECT_EQ(postedBody(request.dictionary()), row.body) << row.act.description();
    }
}

}
