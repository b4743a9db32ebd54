/*
 * setText stores each box's latest text in texts and appends every write, repeats included, to
 * writes; text reads back from texts only.
 */
#pragma once
// Parameter boxes for tests: plain texts, with every write recorded in order.

#include "core/criteria/parameter_boxes.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class FakeParameterBoxes : public tq::ParameterBoxes {
public:
    std::string text(tq::ParameterBox box) const override
    {
        const auto found = texts.find(box);
        // A box the test never filled reads as an empty string.
        return found == texts.end() ? std::string() : found->second;
    }
    void setText(tq::ParameterBox box, const std::string& text) override
    {
        texts[box] = text;
        writes.emplace_back(box, text);
    }

    std::map<tq::ParameterBox, std::string> texts;
    std::vector<std::pair<tq::ParameterBox, std::string>> writes;
};
