// The program's heap, set up once before anything is loaded.
#pragma once

namespace zw {

// A level load allocates tens of megabytes in small pieces (objects, components, parsed
// documents, mesh and texture buffers) and frees much of it again. With the allocator's defaults
// every large buffer is mapped and unmapped on its own and each fresh 4 kB page faults on first
// touch, which cost about a third of a level's load. This keeps freed memory in the heap for
// reuse and asks for the heap to be backed by huge pages where the system allows it. Does
// nothing where the C library or a sanitizer's allocator has no such knobs.
void prepareProcessHeap();

} // namespace zw
