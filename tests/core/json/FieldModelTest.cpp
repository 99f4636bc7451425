#include "core/json/FieldModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using JsonTree::FieldMarks;
using JsonTree::FieldModel;

class NamedField final : public FieldModel {
public:
    using FieldModel::FieldModel;
    const JsonTree::TypeModel& Type() const override { throw std::logic_error("not used"); }
    void Load(const void*, core::FunctionRef<void(const void*)>) const override {}
    void Store(void*, void*) const override {}
};

TEST(FieldModelTest, TheClassComesFirstEachNameOnceAndMarkedFieldsAreDropped) {
    std::vector<std::unique_ptr<NamedField>> owned;
    const auto field = [&owned](const char* r_name, FieldMarks r_marks = FieldMarks::None) {
        owned.push_back(std::make_unique<NamedField>(r_name, r_marks));
        return static_cast<const FieldModel*>(owned.back().get());
    };
    const FieldModel* ownA = field("a");
    const FieldModel* ownIgnored = field("b", FieldMarks::JsonIgnore);
    const FieldModel* ownStatic = field("c", FieldMarks::Static);
    const FieldModel* ownBacking = field("<P>k__BackingField", FieldMarks::CompilerGenerated);
    const FieldModel* baseA = field("a");
    const FieldModel* baseB = field("b");
    const FieldModel* baseC = field("c");
    const FieldModel* baseD = field("d", FieldMarks::NonSerialized);
    const FieldModel* grandE = field("e");

    const auto fields =
        JsonTree::SerializedFields({{ownA, ownIgnored, ownStatic, ownBacking}, {baseA, baseB, baseC, baseD}, {grandE}});
    // "b" of the class hides the base's "b" and is itself ignored; a static "c" hides nothing.
    EXPECT_EQ(fields, (std::vector<const FieldModel*>{ownA, baseC, grandE}));
}

}  // namespace
