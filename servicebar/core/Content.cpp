/*
 * Builds the bar's fixed content from literal labels: each folder and each item takes its label as
 * its tip, and the vector order is the display order.
 */
#include "servicebar/core/Content.h"

#include <initializer_list>

namespace servicebar::core {
namespace {

// Every tip repeats its label.
BarFolder MakeFolder(const std::u16string& label, std::initializer_list<const char16_t*> items) {
    // Tip and label are the same string; the item list starts empty and the loop fills it in the
    // order given.
    BarFolder folder{label, label, {}};
    for (const char16_t* item : items) folder.items.push_back(BarItem{item, item});
    return folder;
}

}  // namespace

BarContent ServiceContent() {
    // The order here fixes the folder indexes, and each list's order fixes its item indexes.
    return {
        MakeFolder(u"万方论文检测", {u"开始检测", u"备用检测"}),
        MakeFolder(u"维普论文检测", {u"开始检测", u"备用检测"}),
        MakeFolder(u"知网期刊论文检测", {u"开始检测", u"备用检测"}),
        MakeFolder(u"知网VIP论文检测", {u"开始检测", u"备用检测"}),
        MakeFolder(u"联系我们", {u"官方网站", u"淘宝网店", u"客服QQ", u"客服旺旺"}),
        MakeFolder(u"失效反馈", {u"在线反馈", u"邮件反馈"}),
    };
}

}  // namespace servicebar::core
