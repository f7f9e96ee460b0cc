/*
 * Rebuilds a drawable list by value, with two overloads calling each other: the list one copies
 * each element, and the element one returns to it for a group's members, so nesting of any depth
 * is followed.
 */
#include "detached_copy.h"

#include "grouped_drawable.h"
#include "path/path_drawable.h"

namespace scribbo {

namespace {

DrawablePtr detachedCopy(const DrawablePtr &drawable)
{
    if (const auto path = std::dynamic_pointer_cast<const PathDrawable>(drawable))
        return path->withPoints(PointList(path->points().toList()));
    if (const auto group = std::dynamic_pointer_cast<const GroupedDrawable>(drawable))
        return std::make_shared<GroupedDrawable>(detachedCopy(group->drawables()), group->hidden());
    return drawable;
}

} // namespace

DrawableList detachedCopy(const DrawableList &drawables)
{
    QList<DrawablePtr> copies;
    copies.reserve(drawables.size());
    for (const DrawablePtr &drawable : drawables)
        copies.append(detachedCopy(drawable));
    return DrawableList(copies);
}

} // namespace scribbo
