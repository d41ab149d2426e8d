// Ids of the document, exchange and object dialogs and of their resources.
// #defines only, shared by the resource scripts and the C++ code. Keep them in
// blocks headed by the area, e.g. "// ---- dialog 5811: symbol format"; the
// resource compiler warns when two names of one kind share a number.
#pragma once

// ---- strings: file-type filters of the Open and Save dialogs
#define IDS_FILTER_DATA_IMPORT    2601
#define IDS_FILTER_DATA           2602
#define IDS_FILTER_ALL_DOCUMENTS  2603
#define IDS_FILTER_CHARTS         2604
#define IDS_FILTER_NATIVE_CHART   2605

// ---- strings: data files
#define IDS_TABLE_TOO_LARGE       632
#define IDS_USER_TERMINATED       633
#define IDS_FREE_FORM_QUESTION    2525
#define IDS_DATA_FILE_MISSING     654
#define IDS_OLDER_DATA_MISSING    2554
#define IDS_LOADING_DATA          1400

// ---- strings: chart documents
#define IDS_UNKNOWN_FORMAT        628
#define IDS_INCOMPATIBLE_VERSION  630
#define IDS_SAVE_FAILED           2202
#define IDS_SIG_PRESENTATION      2701
#define IDS_SIG_OLD_GALLERY       2702
#define IDS_SIG_DOCUMENT          2703
#define IDS_SIG_GALLERY           2704
#define IDS_UNKNOWN_OBJECT        656
#define IDS_OLE_READ_FAILED       2247
#define IDS_OLE_RECONNECT_FAILED  2223
#define IDS_LOADING_FILE          1419

// ---- strings: worksheet imports (DIF, Lotus, Excel)
#define IDS_ERROR_IMPORTING       2239
#define IDS_IMPORTING_DIF         2804
#define IDS_IMPORTING_WK1         2805
#define IDS_IMPORTING_WK3         2810
#define IDS_EXCEL5_FILE           2253
#define IDS_IMPORTING_EXCEL2      2803
#define IDS_IMPORTING_EXCEL3      2811
#define IDS_IMPORTING_EXCEL4      2812

// ---- strings: the chart clipboard
#define IDS_PASTE_FAILED 2210
#define IDS_PASTE_NO_GRAPH 2502

// ---- strings: the gallery
#define IDS_NEW_GALLERY_INFO 1900
#define IDS_GRAPH_INFO 1901
#define IDS_GALLERY_TWO_SHEETS 2501
#define IDS_GALLERY_SAMPLE_QUESTION 2550
#define IDS_FILTER_GALLERY 2612
#define IDS_FILTER_SAMPLE 2613

#define IDS_GALLERY_DELETE_QUESTION 2569
#define IDS_GALLERY_CATEGORIES 2571
#define IDS_GALLERY_USED_FOR 2572

// ---- dialog 4918: graph gallery
#define IDD_GRAPH_GALLERY 4918
#define IDC_GG_SAMPLE 2604
#define IDC_GG_DELETE 2605
#define IDC_GG_3D 2607
#define IDC_GG_LIST 2608
#define IDC_GG_NAME 2610
#define IDC_GG_DESCRIPTION 2616
#define IDC_GG_CATEGORY 2618
#define IDC_GG_EDIT_INFO 2620

// ---- dialog 4920: graph information
#define IDD_GRAPH_INFO 4920
#define IDC_GI_BUSINESS 2600
#define IDC_GI_TECHNICAL 2601
#define IDC_GI_STATISTICAL 2602
#define IDC_GI_CUSTOM 2603
#define IDC_GI_NAME 2611
#define IDC_GI_USAGE 2613
#define IDC_GI_AUTHOR 2615
#define IDC_GI_COMMENTS 2617

// ---- strings: printing
#define IDS_NO_PRINTER 622
#define IDS_PRINT_START_FAILED 623
#define IDS_PRINTER_NOT_FOUND 646
#define IDS_DRIVER_NOT_FOUND 649
#define IDS_PRINTER_ERROR 2240
#define IDS_PRINTING_PAGE 2306
#define IDS_PRINTING_PAGE_OF 2311
#define IDS_PRINTER_ON_PORT 2307
#define IDS_PRINT_JOB_NAME 2308

// ---- dialog 4907: print
#define IDD_PRINT 4907
#define IDC_PRINT_PRINTER 2300
#define IDC_PRINT_COPIES 2301

// ---- dialog 4902: printing progress
#define IDD_PRINTING 4902
#define IDC_PRINTING_TEXT 2310

// ---- dialog 4904: page setup
#define IDD_PAGE_SETUP 4904
#define IDC_MARGIN_LEFT 4601
#define IDC_MARGIN_RIGHT 4602
#define IDC_MARGIN_TOP 4603
#define IDC_MARGIN_BOTTOM 4604
#define IDC_NO_PRINTER 4605

// ---- strings: picture filters
#define IDS_FILTER_MISSING 2251
#define IDS_EXPORT_FAILED 2252
#define IDS_EXPORT_FILTERS 2608
#define IDS_FILTER_SECTION 3900
#define IDS_FILTER_PATH_KEY 3901
#define IDS_EXPORTING_PATH_KEY 3902
#define IDS_IMPORTING_PATH_KEY 3903
#define IDS_EXPORT_FILTER_KEY 3904
#define IDS_IMPORT_FILTER_KEY 3905
#define IDS_EXPORT_PREFS_KEY 3906
#define IDS_IMPORT_PREFS_KEY 3907
#define IDS_FILTER_SWITCH_WORDS 3908
#define IDS_INTERFACE_KEY 3909
#define IDS_EXPORT_PICTURE_TITLE 3910
#define IDS_WRONG_FILTER 3911
#define IDS_FILTER_ERROR_CAPTION 3912
#define IDS_FILTER_CORRUPT_FILE 5301
#define IDS_FILTER_TOO_BIG 5302
#define IDS_FILTER_ALL_WHITE 5303
#define IDS_FILTER_BAD_VCHAR 5304
#define IDS_FILTER_ILLEGAL_TOKEN 5305
#define IDS_FILTER_STORY_FAILED 5306
#define IDS_FILTER_UNKNOWN_TYPE 5307
#define IDS_FILTER_NOT_WP 5308
#define IDS_FILTER_BAD_DATA 5309
#define IDS_FILTER_ABORTED 5310
#define IDS_FILTER_NO_MEMORY 5311
#define IDS_FILTER_FONTS_SUBSTITUTED 5312
#define IDS_FILTER_METAFILE_TOO_BIG 5313
#define IDS_FILTER_BAD_LOTUS_PIC 5314
#define IDS_FILTER_LOCK_FAILED 5315
#define IDS_FILTER_NOT_WORDSTAR 5316
#define IDS_FILTER_NO_PICTURES 5317
#define IDS_FILTER_NOT_FOUND 5318
#define IDS_IMPORT_FILTERS_1 2614
#define IDS_IMPORT_FILTERS_2 2615
#define IDS_IMPORT_FILTERS_3 2616
#define IDS_IMPORT_PICTURE_TITLE 3913
