/* Writes the test pictures of the metafile tests with libUEMF: a 100 x 100
 * picture holding one filled rectangle from (25, 25) to (75, 75).
 *   metafile_writer emf PATH   an enhanced metafile, red rectangle
 *   metafile_writer wmf PATH   a placeable old-style metafile, blue
 *                              rectangle; its header size counts the whole
 *                              file, the placeable header too
 * It runs as a program of its own: libUEMF and the program's WMF player
 * both define wmf_free, so the two cannot share one process. */
#include <uemf.h>
#include <uwmf.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int write_emf(const char *path)
{
    EMFTRACK *et = NULL;
    EMFHANDLES *eht = NULL;
    uint32_t ih = 0;
    U_POINTL origin = {0, 0}, far_corner = {99, 99}, frame_corner = {2645, 2645};
    U_POINTL top_left = {25, 25}, bottom_right = {75, 75};
    if (emf_start(path, 4096, 4096, &et) != 0 || htable_create(16, 16, &eht) != 0)
        return 1;
    emf_append((PU_ENHMETARECORD)U_EMRHEADER_set(rectl_set(origin, far_corner), rectl_set(origin, frame_corner),
                                                 NULL, 0, NULL, sizel_set(1000, 1000), sizel_set(264, 264), 0),
               et, U_REC_FREE);
    emf_append((PU_ENHMETARECORD)createbrushindirect_set(
                   &ih, eht, logbrush_set(U_BS_SOLID, colorref_set(255, 0, 0), U_HS_SOLIDCLR)),
               et, U_REC_FREE);
    emf_append((PU_ENHMETARECORD)selectobject_set(ih, eht), et, U_REC_FREE);
    emf_append((PU_ENHMETARECORD)U_EMRRECTANGLE_set(rectl_set(top_left, bottom_right)), et, U_REC_FREE);
    emf_append((PU_ENHMETARECORD)U_EMREOF_set(0, NULL, et), et, U_REC_FREE);
    if (emf_finish(et, eht) != 0)
        return 1;
    emf_free(&et);
    htable_free(&eht);
    return 0;
}

static int write_wmf(const char *path)
{
    WMFTRACK *wt = NULL;
    WMFHANDLES *wht = NULL;
    uint32_t ih = 0;
    U_PAIRF *size;
    U_POINT16 origin = {0, 0}, extent = {100, 100};
    U_RECT16 box = {25, 25, 75, 75};
    if (wmf_start(path, 4096, 4096, &wt) != 0 || wmf_htable_create(16, 16, &wht) != 0)
        return 1;
    size = U_PAIRF_set(1.0f, 1.0f);
    wmf_header_append((U_METARECORD *)U_WMRHEADER_set(size, 100), wt, U_REC_FREE);
    free(size);
    wmf_append((U_METARECORD *)U_WMRSETWINDOWORG_set(origin), wt, U_REC_FREE);
    wmf_append((U_METARECORD *)U_WMRSETWINDOWEXT_set(extent), wt, U_REC_FREE);
    wmf_append((U_METARECORD *)wcreatebrushindirect_set(
                   &ih, wht, U_WLOGBRUSH_set(U_BS_SOLID, colorref_set(0, 0, 255), U_HS_SOLIDCLR)),
               wt, U_REC_FREE);
    wmf_append((U_METARECORD *)wselectobject_set(ih, wht), wt, U_REC_FREE);
    wmf_append((U_METARECORD *)U_WMRRECTANGLE_set(box), wt, U_REC_FREE);
    wmf_append((U_METARECORD *)U_WMREOF_set(), wt, U_REC_FREE);
    if (wmf_finish(wt) != 0)
        return 1;
    wmf_free(&wt);
    wmf_htable_free(&wht);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: metafile_writer emf|wmf PATH\n");
        return 2;
    }
    if (strcmp(argv[1], "emf") == 0)
        return write_emf(argv[2]);
    if (strcmp(argv[1], "wmf") == 0)
        return write_wmf(argv[2]);
    fprintf(stderr, "unknown kind %s\n", argv[1]);
    return 2;
}
